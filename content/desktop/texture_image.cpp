// PNG decoding with libspng: RGBA8, transparency chunks applied, never gamma-corrected.
#include "content/texture_image.h"

#include <memory>
#include <spng.h>

#include <fmt/format.h>

#include "content/json_check.h"

namespace nook {

namespace {

// Bounds that keep a hostile image from exhausting memory; the largest shipped texture is
// 1024 by 1024.
constexpr std::uint32_t maxSide = 8192;
// 16u << 20 is 16 MiB, used below as both the per-chunk limit and the chunk cache limit.
constexpr std::size_t maxChunkBytes = 16u << 20;

struct ContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

}  // namespace

TextureImage decodePng(std::string_view bytes, std::string_view path) {
  // The deleter frees the context on every path, including each throw from check.
  std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(0));
  auto check = [&](int status) {
    if (status != 0)
      throw ContentError(fmt::format("{}: is not a readable PNG image ({})", path, spng_strerror(status)));
  };
  // spng_ctx_new answers null when it cannot allocate.
  if (!context) throw ContentError(fmt::format("{}: is not a readable PNG image (out of memory)", path));
  check(spng_set_image_limits(context.get(), maxSide, maxSide));
  check(spng_set_chunk_limits(context.get(), maxChunkBytes, maxChunkBytes));
  check(spng_set_png_buffer(context.get(), bytes.data(), bytes.size()));
  spng_ihdr header{};
  check(spng_get_ihdr(context.get(), &header));
  std::size_t size = 0;
  // RGBA8 takes four bytes per pixel, so a 16 by 16 image needs 1024 bytes.
  check(spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size));
  TextureImage image;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  image.rgba.resize(size);
  // SPNG_DECODE_TRNS applies a tRNS chunk to alpha; decoding fills the buffer sized exactly above.
  check(spng_decode_image(context.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS));
  return image;
}

}  // namespace nook
