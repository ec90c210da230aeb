#include "ui/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>

namespace nook::ui {

std::optional<GlyphBitmap> rasteriseGlyph(const TextShaper& shaper, int face, unsigned glyph, double devicePixelSize) {
  FT_Face ft = shaper.freetypeFace(face);
  const int quarterPixels = static_cast<int>(std::lround(devicePixelSize * 4));
  FT_Set_Char_Size(ft, 0, quarterPixels * 16, 72, 72);  // 26.6 points at 72 dpi = pixels
  if (shaper.emboldened(face)) {
    // A fallback face without a semibold cut: its outlines are thickened by a 40th of the em,
    // about the step from regular to semibold.
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return std::nullopt;
    if (ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Embolden(&ft->glyph->outline, FT_MulFix(ft->units_per_EM, ft->size->metrics.y_scale) / 40);
    if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_LIGHT) != 0) return std::nullopt;
  } else if (FT_Load_Glyph(ft, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
    return std::nullopt;
  }
  const FT_Bitmap& bitmap = ft->glyph->bitmap;
  GlyphBitmap out;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = ft->glyph->bitmap_left;
  out.top = ft->glyph->bitmap_top;
  out.coverage.resize(std::size_t(out.width) * std::size_t(out.height));
  for (int row = 0; row < out.height; ++row) {
    const std::uint8_t* source = bitmap.buffer + row * bitmap.pitch;
    std::copy(source, source + out.width, out.coverage.begin() + std::ptrdiff_t(row) * out.width);
  }
  return out;
}

}  // namespace nook::ui
