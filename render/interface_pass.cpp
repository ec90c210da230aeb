/*
 * Sets up one program, one vertex layout and an R8 glyph atlas texture once, then on each draw
 * streams the list's vertices into a single buffer and issues one triangle draw per batch. Each
 * batch samples either the atlas or the GPU copy of its own picture. texture() keeps those copies
 * in a map keyed by picture identity and uploads again only when a picture's version moves.
 * sweep() runs before each draw and drops the entries whose picture has been released. uploadAtlas
 * likewise skips the upload while the atlas identity and version match the last ones sent.
 */
#include "render/interface_pass.h"

#include <cstddef>
#include <iterator>

#include "render/shader_sources.h"
#include "ui/glyph_atlas.h"

namespace nook::render {

namespace {

void setSampling(GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

InterfacePass::InterfacePass()
    : program_(linkProgram({shaders::interface_vert}, {shaders::interface_frag})),
      viewportLocation_(glGetUniformLocation(program_.id(), "uViewport")) {
  glUseProgram(program_.id());
  // The sampler is bound to unit 0 once here, which is why draw activates GL_TEXTURE0 before
  // binding any texture.
  glUniform1i(glGetUniformLocation(program_.id(), "uTexture"), 0);

  vertexArray_ = newVertexArray();
  vertexBuffer_ = newBuffer();
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  struct Attribute {
    int size;
    std::size_t offset;
  };
  const Attribute attributes[] = {
      {2, offsetof(ui::DrawVertex, position)}, {2, offsetof(ui::DrawVertex, uv)},
      {4, offsetof(ui::DrawVertex, colour)},   {4, offsetof(ui::DrawVertex, border)},
      {2, offsetof(ui::DrawVertex, local)},    {4, offsetof(ui::DrawVertex, shape)},
      {4, offsetof(ui::DrawVertex, clip)},     {2, offsetof(ui::DrawVertex, mode)},
  };
  // Attribute locations 0 to 7 follow the order of the table above, each read as floats from its
  // offset within one interleaved DrawVertex.
  for (GLuint i = 0; i < std::size(attributes); ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(ui::DrawVertex),
                          reinterpret_cast<const void*>(attributes[i].offset));
  }

  atlas_ = newTexture();
  glBindTexture(GL_TEXTURE_2D, atlas_.id());
  setSampling(GL_CLAMP_TO_EDGE);
  // Only storage is allocated here; the bitmap arrives through uploadAtlas, and since
  // atlasIdentity_ starts at 0 the first atlas with another identity is always sent.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ui::GlyphAtlas::side, ui::GlyphAtlas::side, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  checkGl("interface pass creation");
}

void InterfacePass::draw(const ui::DrawList& list, unsigned framebuffer) {
  // Sweeping first means a picture released since the last frame loses its texture before any
  // lookup.
  sweep();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, list.width, list.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  if (list.clear) {
    glClearColor(list.clear->r, list.clear->g, list.clear->b, list.clear->a);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The clear above still happens for a list without batches.
  if (list.batches.empty()) return;
  glEnable(GL_BLEND);
  // With GL_ONE as the source factor, the interface's colours are expected premultiplied by alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(viewportLocation_, static_cast<float>(list.width), static_cast<float>(list.height));
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  glActiveTexture(GL_TEXTURE0);
  if (list.atlas) uploadAtlas(*list.atlas);

  // Only the span from the first batch's start to the last batch's end is uploaded. For example,
  // batches at 10 (6 vertices) and 16 (12 vertices) upload 18 vertices, and the second is drawn
  // from 6.
  const std::size_t base = list.batches.front().first;
  const std::size_t end = list.batches.back().first + list.batches.back().count;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>((end - base) * sizeof(ui::DrawVertex)),
               list.vertices.data() + base, GL_STREAM_DRAW);
  for (const ui::DrawBatch& batch : list.batches) {
    glBindTexture(GL_TEXTURE_2D, batch.pixels ? texture(batch) : atlas_.id());
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first - base), static_cast<GLsizei>(batch.count));
  }
  glDisable(GL_BLEND);
}

GLuint InterfacePass::texture(const ui::DrawBatch& batch) {
  const ui::TexturePixels& pixels = *batch.pixels;
  // try_emplace leaves an existing copy untouched and reports through `made` whether a new one was
  // added.
  auto [found, made] = textures_.try_emplace(pixels.identity);
  Copy& copy = found->second;
  if (made) {
    copy.pixels = batch.pixels;
    copy.texture = newTexture();
    glBindTexture(GL_TEXTURE_2D, copy.texture.id());
    setSampling(pixels.wrap == ui::TextureWrap::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  } else if (copy.version == pixels.version) {
    return copy.texture.id();
  } else {
    glBindTexture(GL_TEXTURE_2D, copy.texture.id());
  }
  const ui::RgbaImage& image = pixels.image;
  // Rows are read tightly packed rather than on 4-byte boundaries.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A new texture or a new size needs fresh storage; otherwise the existing storage is overwritten
  // in place.
  if (made || image.width != copy.width || image.height != copy.height) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  }
  copy.version = pixels.version;
  copy.width = image.width;
  copy.height = image.height;
  return copy.texture.id();
}

void InterfacePass::uploadAtlas(const ui::GlyphAtlas& atlas) {
  // Both must match: a different atlas that happens to carry the same version number is still
  // uploaded.
  if (atlasIdentity_ == atlas.identity() && atlasVersion_ == atlas.version()) return;
  glBindTexture(GL_TEXTURE_2D, atlas_.id());
  // The atlas has one byte per texel, so its rows need not be multiples of 4 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ui::GlyphAtlas::side, ui::GlyphAtlas::side, GL_RED, GL_UNSIGNED_BYTE,
                  atlas.bitmap().data());
  atlasIdentity_ = atlas.identity();
  atlasVersion_ = atlas.version();
}

void InterfacePass::sweep() {
  std::erase_if(textures_, [](const auto& entry) { return entry.second.pixels.expired(); });
}

}  // namespace nook::render
