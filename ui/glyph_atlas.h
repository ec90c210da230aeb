// Rasterised glyphs packed into one 8-bit coverage bitmap in memory. The painter's draw lists
// point at it; render/'s interface pass uploads the bitmap when its version moved. Glyphs are rendered at device pixels
// (logical size times the device-pixel scale), so text stays sharp on dense screens.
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
  // Never the same for two atlases in a run, so a GPU copy can tell whose bitmap it holds.
  std::uint64_t identity() const { return identity_; }
  // Counts the changes of the bitmap (a glyph added, the atlas cleared).
  std::uint64_t version() const { return version_; }
  bool full() const { return full_; }

 private:
  const TextShaper& shaper_;
  std::vector<std::uint8_t> bitmap_;
  std::map<std::tuple<int, unsigned, int>, GlyphSlot> slots_;
  int shelfX_ = 1;
  int shelfY_ = 1;
  int shelfHeight_ = 0;
  std::uint64_t identity_;
  std::uint64_t version_ = 0;
  bool full_ = false;
};

}  // namespace nook::ui
