/*
 * Packs rasterised glyph coverage into one square bitmap of side by side bytes, and caches each
 * placed slot by face, glyph and quarter-pixel size so later requests skip rasterising. New glyphs
 * go left to right along shelves, and a new shelf opens below the tallest glyph of the last one. A
 * glyph that fits nowhere sets full_ until clear() wipes the bitmap and the cache. Every change
 * moves version_.
 */
#include "ui/glyph_atlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "ui/glyph_raster.h"

namespace nook::ui {

namespace {
// Pre-incremented, so the first atlas gets identity 1.
std::atomic<std::uint64_t> lastAtlasIdentity{0};
}

GlyphAtlas::GlyphAtlas(const TextShaper& shaper)
    : shaper_(shaper), bitmap_(side * side, 0), identity_(++lastAtlasIdentity) {}

void GlyphAtlas::clear() {
  std::fill(bitmap_.begin(), bitmap_.end(), 0);
  slots_.clear();
  // Starting at 1 leaves a one-pixel gutter along the top and left edges as well.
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

  // For example, 13.1 device pixels becomes lround(52.4) = 52 quarters and is drawn at 13.0.
  const std::optional<GlyphBitmap> bitmap = rasteriseGlyph(shaper_, face, glyph, quarterPixels / 4.0);
  if (!bitmap) return std::nullopt;
  GlyphSlot slot;
  slot.width = bitmap->width;
  slot.height = bitmap->height;
  slot.left = bitmap->left;
  slot.top = bitmap->top;
  // Blank glyphs take no space and leave the version as it was, but they are still cached.
  if (slot.width > 0 && slot.height > 0) {
    // Shelf packing with a one-pixel gutter so linear sampling never bleeds between glyphs.
    if (shelfX_ + slot.width + 1 > side) {
      shelfX_ = 1;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    // A glyph wider than side minus both gutters fits no shelf at all. A failed glyph is not
    // cached.
    if (shelfY_ + slot.height + 1 > side || slot.width + 2 > side) {
      full_ = true;
      return std::nullopt;
    }
    slot.x = shelfX_;
    slot.y = shelfY_;
    for (int row = 0; row < slot.height; ++row) {
      const std::uint8_t* source = bitmap->coverage.data() + std::size_t(row) * std::size_t(slot.width);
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
