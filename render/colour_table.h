// The colour table: every palette base in four shades for a time stage, with season and
// weather recolouring. The palette pass reads it as a B by 4 RGBA8 texture, row L holding
// shade level L (0 darkest). Built on the CPU only when its inputs change.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/palette.h"

namespace nook::render {

// Factor applied to the darkest row on a dark night (a night stage with every lamp off).
inline constexpr double darkNightFactor = 0.65;

struct ColourTable {
  int bases = 0;                   // width
  std::vector<std::uint8_t> rgba;  // bases * 4 texels, row-major from level 0

  // The colour of base i at shade level (0..3), as r, g, b, a.
  const std::uint8_t* texel(int base, int level) const { return rgba.data() + (level * bases + base) * 4; }
};

// Override colours by base name.
using ColourOverrides = std::map<std::string, std::string, std::less<>>;

// The colour of a base, first found: `overStage` (the weather's, already made for this stage),
// the stage's own, `overrides` (the season's), the base's.
ColourTable buildColourTable(const Palette& palette, std::string_view stage, const ColourOverrides& overrides,
                             double darkestRowFactor, const ColourOverrides& overStage = {});

}  // namespace nook::render
