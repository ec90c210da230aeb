// One glyph drawn as 8-bit coverage at a size in device pixels, for the glyph atlas: through
// FreeType on the desktop (desktop/glyph_raster.cpp), through the page's canvas in the browser.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/text_shaper.h"

namespace nook::ui {

struct GlyphBitmap {
  int width = 0;  // 0 for blank glyphs such as the space
  int height = 0;
  int left = 0;                        // from the pen position to the bitmap's left edge, device pixels
  int top = 0;                         // from the baseline up to the bitmap's top edge, device pixels
  std::vector<std::uint8_t> coverage;  // width * height, rows top to bottom
};

// None when the face cannot draw the glyph.
std::optional<GlyphBitmap> rasteriseGlyph(const TextShaper& shaper, int face, unsigned glyph, double devicePixelSize);

}  // namespace nook::ui
