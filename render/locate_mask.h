// Finding an object's most central pixel in a mask: the pixel with the largest cross, that is
// the greatest d such that the d pixels to its left, right, top and bottom are all in the mask.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace nook::render {

struct MaskPixel {
  int x = 0;    // column from the left
  int row = 0;  // row from the top
  int arm = 0;  // d
};

// `inMask` holds width * height flags, the top row first. Ties go to the first pixel in reading
// order; none when no pixel is in the mask.
std::optional<MaskPixel> largestCross(const std::vector<std::uint8_t>& inMask, int width, int height);

}  // namespace nook::render
