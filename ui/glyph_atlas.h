// Rasterised glyphs packed into one 8-bit coverage bitmap in memory. The painter uploads the
// bitmap when it changed. Glyphs are rendered at device pixels (logical size times the
// device-pixel scale), so text stays sharp on dense screens.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "ui/text_shaper.h"

namespace nook::ui {

struct GlyphSlot {
  int x = 0;  // position in the atlas, pixels
  int y = 0;
  int width = 0;  // bitmap size; 0 for blank glyphs such as the space
  int height = 0;
  int left = 0;  // from the pen position to the bitmap's left edge, device pixels
  int top = 0;   // from the baseline up to the bitmap's top edge, device pixels
};

class GlyphAtlas {
 public:
  static constexpr int side = 1024;

  explicit GlyphAtlas(const TextShaper& shaper);

  // The glyph at a size in device pixels, rasterised on first use. None when the atlas is full;
  // the painter then starts over with an empty atlas on the next frame.
  std::optional<GlyphSlot> glyph(int face, unsigned glyph, double devicePixelSize);
  void clear();

  const std::vector<std::uint8_t>& bitmap() const { return bitmap_; }
  bool dirty() const { return dirty_; }
  void markClean() { dirty_ = false; }
  bool full() const { return full_; }

 private:
  const TextShaper& shaper_;
  std::vector<std::uint8_t> bitmap_;
  std::map<std::tuple<int, unsigned, int>, GlyphSlot> slots_;
  int shelfX_ = 1;
  int shelfY_ = 1;
  int shelfHeight_ = 0;
  bool dirty_ = true;
  bool full_ = false;
};

}  // namespace nook::ui
