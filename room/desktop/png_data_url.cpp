/*
 * Turns an RGBA picture into a PNG data address. It checks that the byte count is width × height ×
 * 4, encodes with libspng into an in-memory buffer, then base64-encodes that buffer with OpenSSL
 * and puts the data-address prefix in front.
 */
#include "room/png_data_url.h"

#include <memory>
#include <spng.h>
#include <stdexcept>

#include <openssl/evp.h>

namespace nook {

namespace {

std::string base64(const unsigned char* bytes, std::size_t size) {
  // Base64 turns every 3 bytes into 4 characters and pads the last group, so 5 bytes need 4 × 2 =
  // 8 characters.
  std::string text(4 * ((size + 2) / 3), '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(size));
  // EVP_EncodeBlock answers the number of characters it wrote, without a terminator, and the
  // string is cut to exactly that.
  text.resize(static_cast<std::size_t>(written));
  return text;
}

}  // namespace

std::string pngDataUrl(const RgbaImage& image) {
  // The product is taken in size_t: a 2 × 3 picture must carry 24 bytes.
  std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    throw std::runtime_error("the picture's size does not match its pixels");
  }
  // spng_ctx_free releases the context on every path, the throws below included.
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  if (!context) throw std::runtime_error("could not start the PNG encoder");
  spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(image.width);
  header.height = static_cast<std::uint32_t>(image.height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(context.get(), &header);
  int status =
      spng_encode_image(context.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (status != 0) throw std::runtime_error(std::string("PNG encoding failed: ") + spng_strerror(status));
  std::size_t size = 0;
  int error = 0;
  // The finished PNG buffer passes from the context to the caller and is released with free.
  std::unique_ptr<void, decltype(&free)> png(spng_get_png_buffer(context.get(), &size, &error), free);
  if (!png || error != 0) throw std::runtime_error("PNG encoding failed");
  return "data:image/png;base64," + base64(static_cast<const unsigned char*>(png.get()), size);
}

}  // namespace nook
