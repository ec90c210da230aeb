/*
 * Encodes width by height RGBA8 pixels, tightly packed, into an in-memory PNG with libspng. Rows
 * are written in the order given, the first as the picture's top row. Any failure throws
 * std::runtime_error.
 */
#include "render/png_encode.h"

#include <memory>
#include <spng.h>
#include <stdexcept>
#include <string>

namespace nook::render {

std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // The unique_ptr frees the context on every throw below as well as on return.
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  if (!context) throw std::runtime_error("PNG encoder could not start");
  // Output collects in libspng's own buffer instead of a file or stream.
  spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = std::uint32_t(width);
  header.height = std::uint32_t(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(context.get(), &header);
  // Finalize writes the end of the stream, so the buffer taken next is a complete PNG.
  int result = spng_encode_image(context.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (result != 0) throw std::runtime_error(std::string("PNG encoding failed: ") + spng_strerror(result));
  std::size_t size = 0;
  int error = 0;
  void* bytes = spng_get_png_buffer(context.get(), &size, &error);
  if (!bytes || error != 0) throw std::runtime_error("PNG encoding failed: no output");
  const auto* begin = static_cast<const std::uint8_t*>(bytes);
  std::vector<std::uint8_t> png(begin, begin + size);
  // The buffer handed over belongs to the caller, so it is freed once it has been copied.
  free(bytes);
  return png;
}

}  // namespace nook::render
