/*
 * Implements the test helper that renders into an RGBA8 texture attached to its own framebuffer on
 * the shared headless context. create builds the texture and framebuffer and the InterfacePass.
 * submitter and fill both send draw lists through that one pass into the framebuffer. read copies
 * the pixels back with the top row first, writePng saves an image, and the destructor deletes the
 * GL objects.
 */
#include "headless_gl.h"

#include <cstdio>
#include <cstring>
#include <spng.h>
#include <stdexcept>

#include <epoxy/gl.h>

#include "tests/render/headless_gl.h"

namespace nook::ui::testing {

// Returns null with why filled in when the shared context is not available or the framebuffer is
// incomplete.
std::unique_ptr<HeadlessGl> HeadlessGl::create(int width, int height, std::string& why) {
  // One context for the whole run, shared with the renderer's tests; each helper brings its
  // own framebuffer.
  if (!render::testing::useHeadlessGl(why)) return nullptr;
  std::unique_ptr<HeadlessGl> gl(new HeadlessGl());
  gl->width_ = width;
  gl->height_ = height;
  glGenTextures(1, &gl->colour_);
  glBindTexture(GL_TEXTURE_2D, gl->colour_);
  // Null data allocates the texture's storage without uploading any pixels.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &gl->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->colour_, 0);
  // Returning here destroys gl, and its destructor deletes the texture and framebuffer made just
  // above.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    why = "off-screen framebuffer incomplete";
    return nullptr;
  }
  gl->pass_ = std::make_unique<render::InterfacePass>();
  return gl;
}

DrawSubmit HeadlessGl::submitter() {
  // The lambda captures this, so a submitter must not be used after its helper is gone.
  return [this](const DrawList& list) { pass_->draw(list, framebuffer_); };
}

// A draw list with no batches, only clear set and the full size, paints the whole framebuffer in
// one colour.
void HeadlessGl::fill(Colour colour) {
  DrawList list;
  list.width = width_;
  list.height = height_;
  list.clear = colour;
  pass_->draw(list, framebuffer_);
}

HeadlessGl::~HeadlessGl() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &colour_);
}

RgbaImage HeadlessGl::read() const {
  RgbaImage image(width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Pack alignment 1 keeps the rows packed at width * 4 bytes, which matches the stride used
  // below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> rows(image.pixels.size());
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    // glReadPixels returns the bottom row first. Copying read row height - 1 - y into image row y
    // puts the top first; with height 100, image row 0 comes from read row 99.
    std::memcpy(image.pixels.data() + y * stride, rows.data() + (height_ - 1 - y) * stride, stride);
  }
  return image;
}

bool writePng(const RgbaImage& image, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // Encodes the pixels as 8-bit RGBA. The context and the file are released before returning, and
  // only the encoder's result decides the answer.
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_png_file(ctx, file);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(image.width);
  header.height = static_cast<std::uint32_t>(image.height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &header);
  const int result =
      spng_encode_image(ctx, image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  spng_ctx_free(ctx);
  std::fclose(file);
  return result == 0;
}

}  // namespace nook::ui::testing
