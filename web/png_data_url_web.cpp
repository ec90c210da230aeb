// PNG encoding through the page's canvas (toDataURL), which encodes exactly the RGBA it is
// given: the canvas holds no colour profile and, at full alpha, no premultiplication loss. The
// room's picture is opaque.
#include <cstdlib>
#include <emscripten.h>
#include <stdexcept>

#include "render/png_encode.h"
#include "room/png_data_url.h"

// clang-format off
EM_JS(char*, js_png_data_url, (int width, int height, const unsigned char* rgba), {
  return nookPage.text(nookPage.pngDataUrl(width, height, HEAPU8.subarray(rgba, rgba + width * height * 4)));
});
// The same, as the PNG file's bytes: a malloc'ed buffer, its length through `length`.
EM_JS(unsigned char*, js_png_bytes, (int width, int height, const unsigned char* rgba, int* length), {
  const url = nookPage.pngDataUrl(width, height, HEAPU8.subarray(rgba, rgba + width * height * 4));
  const text = atob(url.slice(url.indexOf(",") + 1));
  const buffer = _malloc(Math.max(1, text.length));
  for (let i = 0; i < text.length; ++i) HEAPU8[buffer + i] = text.charCodeAt(i);
  HEAP32[length >> 2] = text.length;
  return buffer;
});
// clang-format on

namespace nook {

std::string pngDataUrl(const RgbaImage& image) {
  const std::size_t expected = std::size_t(image.width) * std::size_t(image.height) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected)
    throw std::runtime_error("the picture's size does not match its pixels");
  char* text = js_png_data_url(image.width, image.height, image.rgba.data());
  if (!text) throw std::runtime_error("PNG encoding failed");
  std::string url(text);
  std::free(text);
  return url;
}

}  // namespace nook

namespace nook::render {

std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
    throw std::runtime_error("the picture's size does not match its pixels");
  int length = 0;
  unsigned char* bytes = js_png_bytes(width, height, rgba.data(), &length);
  if (!bytes) throw std::runtime_error("PNG encoding failed");
  std::vector<std::uint8_t> png(bytes, bytes + length);
  std::free(bytes);
  return png;
}

}  // namespace nook::render
