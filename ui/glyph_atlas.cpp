#include "ui/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <atomic>
#include <cmath>

namespace nook::ui {

namespace {
std::atomic<std::uint64_t> lastIdentity{0};
}

GlyphAtlas::GlyphAtlas(const TextShaper& shaper)
    : shaper_(shaper), bitmap_(side * side, 0), identity_(++lastIdentity) {}

void GlyphAtlas::clear() {
  std::fill(bitmap_.begin(), bitmap_.end(), 0);
  slots_.clear();
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  ++version_;
  full_ = false;
}

std::optional<GlyphSlot> GlyphAtlas::glyph(int face, unsigned glyph, double devicePixelSize) {
  // Sizes are kept in 1/4 pixels so nearby fractional sizes share their bitmaps.
  const int quarterPixels = static_cast<int>(std::lround(devicePixelSize * 4));
  const auto key = std::make_tuple(face, glyph, quarterPixels);
  if (auto found = slots_.find(key); found != slots_.end()) return found->second;

  FT_Face ft = shaper_.freetypeFace(face);
  FT_Set_Char_Size(ft, 0, quarterPixels * 16, 72, 72);  // 26.6 points at 72 dpi = pixels
  if (shaper_.emboldened(face)) {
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
  GlyphSlot slot;
  slot.width = static_cast<int>(bitmap.width);
  slot.height = static_cast<int>(bitmap.rows);
  slot.left = ft->glyph->bitmap_left;
  slot.top = ft->glyph->bitmap_top;
  if (slot.width > 0 && slot.height > 0) {
    // Shelf packing with a one-pixel gutter so linear sampling never bleeds between glyphs.
    if (shelfX_ + slot.width + 1 > side) {
      shelfX_ = 1;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    if (shelfY_ + slot.height + 1 > side || slot.width + 2 > side) {
      full_ = true;
      return std::nullopt;
    }
    slot.x = shelfX_;
    slot.y = shelfY_;
    for (int row = 0; row < slot.height; ++row) {
      const std::uint8_t* source = bitmap.buffer + row * bitmap.pitch;
      std::copy(source, source + slot.width, bitmap_.begin() + (slot.y + row) * side + slot.x);
    }
    shelfX_ += slot.width + 1;
    shelfHeight_ = std::max(shelfHeight_, slot.height);
    ++version_;
  }
  slots_.emplace(key, slot);
  return slot;
}

}  // namespace nook::ui
