// A glyph (a code point, see text_shaper_web.cpp) drawn with the page's canvas in white on a
// cleared canvas; its alpha is the coverage, cut to the pixels it touches.
#include <cmath>
#include <emscripten.h>

#include "ui/glyph_raster.h"

// clang-format off
// Draws the code point and writes [width, height, left, top] to `box` and the coverage rows to
// `coverage` (up to `capacity` bytes). Answers 0 when the bitmap does not fit.
EM_JS(int, js_raster_glyph, (int weight, unsigned code, double size, int* box, unsigned char* coverage,
                             int capacity), {
  const side = Math.ceil(size * 2) + 8;
  const pad = Math.ceil(size * 0.5) + 2;
  const canvas = nookPage.glyphCanvas(side);
  const context = canvas.getContext("2d", {willReadFrequently: true});
  context.clearRect(0, 0, side, side);
  context.font = nookPage.font(weight, size);
  context.fillStyle = "#fff";
  context.textBaseline = "alphabetic";
  const baseline = pad + Math.ceil(size);
  context.fillText(String.fromCodePoint(code), pad, baseline);
  const pixels = context.getImageData(0, 0, side, side).data;
  let x0 = side, y0 = side, x1 = -1, y1 = -1;
  for (let y = 0; y < side; ++y)
    for (let x = 0; x < side; ++x)
      if (pixels[(y * side + x) * 4 + 3] > 0) {
        if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y;
      }
  const width = x1 < 0 ? 0 : x1 - x0 + 1;
  const height = x1 < 0 ? 0 : y1 - y0 + 1;
  if (width * height > capacity) return 0;
  HEAP32[(box >> 2)] = width;
  HEAP32[(box >> 2) + 1] = height;
  HEAP32[(box >> 2) + 2] = x1 < 0 ? 0 : x0 - pad;
  HEAP32[(box >> 2) + 3] = x1 < 0 ? 0 : baseline - y0;
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      HEAPU8[coverage + y * width + x] = pixels[((y0 + y) * side + x0 + x) * 4 + 3];
  return 1;
});
// clang-format on

namespace nook::ui {

std::optional<GlyphBitmap> rasteriseGlyph(const TextShaper&, int face, unsigned glyph, double devicePixelSize) {
  const int side = int(std::ceil(devicePixelSize * 2)) + 8;
  std::vector<std::uint8_t> coverage(std::size_t(side) * std::size_t(side));
  int box[4] = {0, 0, 0, 0};
  const int weight = face == 1 ? int(FontWeight::semibold) : int(FontWeight::regular);
  if (!js_raster_glyph(weight, glyph, devicePixelSize, box, coverage.data(), int(coverage.size()))) return std::nullopt;
  GlyphBitmap out;
  out.width = box[0];
  out.height = box[1];
  out.left = box[2];
  out.top = box[3];
  coverage.resize(std::size_t(out.width) * std::size_t(out.height));
  out.coverage = std::move(coverage);
  return out;
}

}  // namespace nook::ui
