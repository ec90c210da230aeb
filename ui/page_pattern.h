// The page behind the picture and the boot screen: the dark page colour with a 2 px dot of the
// panel colour every 8 px and a second grid of dots offset by 4 px. Defined once here so the
// boot screen, the page around the picture and the theme stay the same colour.
#pragma once

#include <cstdint>

#include "ui/rgba_image.h"

namespace nook::ui {

inline constexpr std::uint32_t pageColour = 0x121214;
inline constexpr std::uint32_t pageDotColour = 0x1b1b1f;
inline constexpr int pagePatternTile = 8;

inline RgbaImage pagePattern() {
  RgbaImage tile(pagePatternTile, pagePatternTile, rgba8(pageColour));
  tile.fillRect(0, 0, 2, 2, rgba8(pageDotColour));
  tile.fillRect(4, 4, 2, 2, rgba8(pageDotColour));
  return tile;
}

}  // namespace nook::ui
