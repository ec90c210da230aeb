// PNG encoding of palette-index images with libspng.
#include "tools/bake/index_image.h"

#include <memory>
#include <spng.h>
#include <stdexcept>

namespace nook::bake {

// All three planes hold w*h texels; base starts at `fill`, window at 0 and alpha at 255, so a
// fresh image is fully painted.
IndexImage::IndexImage(int w, int h, int fill)
    : width(w),
      height(h),
      base(static_cast<std::size_t>(w * h), static_cast<std::uint8_t>(fill)),
      window(static_cast<std::size_t>(w * h), 0),
      alpha(static_cast<std::size_t>(w * h), 255) {}

// Coordinates outside the image are ignored, and index and windowNumber keep only their low 8
// bits, so 300 stores 44.
void IndexImage::set(int x, int y, int index, int windowNumber) {
  if (!inside(x, y)) return;
  const auto i = static_cast<std::size_t>(y * width + x);
  base[i] = static_cast<std::uint8_t>(index);
  window[i] = static_cast<std::uint8_t>(windowNumber);
  alpha[i] = 255;
}

// Clearing zeroes base and window as well as alpha, so a transparent texel always encodes as all
// zero.
void IndexImage::clear(int x, int y) {
  if (!inside(x, y)) return;
  const auto i = static_cast<std::size_t>(y * width + x);
  base[i] = 0;
  window[i] = 0;
  alpha[i] = 0;
}

// The rectangle is half-open: rect(0, 0, 2, 3, ...) paints x 0..1 and y 0..2, six texels, and any
// part outside the image is dropped by set.
void IndexImage::rect(int x0, int y0, int x1, int y1, int index, int windowNumber) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) set(x, y, index, windowNumber);
}

std::vector<std::uint8_t> encodePng(const IndexImage& image, bool upright) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width * image.height * 4));
  for (int y = 0; y < image.height; ++y) {
    // With upright and height 4, source row 0 lands in output row 3 and row 3 in row 0.
    const int row = upright ? image.height - 1 - y : y;
    for (int x = 0; x < image.width; ++x) {
      const auto from = static_cast<std::size_t>(y * image.width + x);
      const auto to = static_cast<std::size_t>((row * image.width + x) * 4);
      // Red holds the base index, green the window number, blue stays 0 and alpha holds coverage.
      rgba[to] = image.base[from];
      rgba[to + 1] = image.window[from];
      rgba[to + 2] = 0;
      rgba[to + 3] = image.alpha[from];
    }
  }

  return encodeRgbaPng(image.width, image.height, rgba);
}

std::vector<std::uint8_t> encodeRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The unique_ptr frees the context on every path, including the throws below.
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  if (!ctx) throw std::runtime_error("png encoder could not start");
  // The PNG is built in memory rather than written to a stream.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx.get(), &ihdr);
  if (int error = spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
      error != 0)
    throw std::runtime_error(std::string("png encoding failed: ") + spng_strerror(error));
  size_t length = 0;
  int error = 0;
  // The caller owns the buffer that libspng returns, so it is released with free.
  std::unique_ptr<void, decltype(&free)> buffer(spng_get_png_buffer(ctx.get(), &length, &error), free);
  if (!buffer || error != 0) throw std::runtime_error("png encoding gave no bytes");
  const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
  return {bytes, bytes + length};
}

}  // namespace nook::bake
