/*
 * Finds the mask pixel with the longest equal arms in all four directions. First it counts, for
 * every pixel, the run of mask pixels ending there from each side, with one forward and one
 * backward sweep per row and per column. Then each pixel's arm is the shortest of its four runs
 * minus one.
 */
#include "render/locate_mask.h"

#include <algorithm>

namespace nook::render {

std::optional<MaskPixel> largestCross(const std::vector<std::uint8_t>& inMask, int width, int height) {
  const auto at = [&](int x, int y) { return std::size_t(y) * std::size_t(width) + std::size_t(x); };
  // Run lengths of mask pixels ending at each pixel from each side, the pixel included.
  std::vector<int> left(inMask.size()), right(inMask.size()), up(inMask.size()), down(inMask.size());
  for (int y = 0; y < height; ++y) {
    // Each run extends the neighbour's run by one, and any pixel outside the mask resets it to 0.
    for (int x = 0; x < width; ++x) left[at(x, y)] = inMask[at(x, y)] ? (x > 0 ? left[at(x - 1, y)] : 0) + 1 : 0;
    for (int x = width - 1; x >= 0; --x)
      right[at(x, y)] = inMask[at(x, y)] ? (x + 1 < width ? right[at(x + 1, y)] : 0) + 1 : 0;
  }
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) up[at(x, y)] = inMask[at(x, y)] ? (y > 0 ? up[at(x, y - 1)] : 0) + 1 : 0;
    for (int y = height - 1; y >= 0; --y)
      down[at(x, y)] = inMask[at(x, y)] ? (y + 1 < height ? down[at(x, y + 1)] : 0) + 1 : 0;
  }
  std::optional<MaskPixel> best;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!inMask[at(x, y)]) continue;
      // A lone pixel has runs of 1 and an arm of 0. The centre of a full 3 by 3 block has runs of
      // 2 and an arm of 1.
      const int arm = std::min({left[at(x, y)], right[at(x, y)], up[at(x, y)], down[at(x, y)]}) - 1;
      // Only a strictly longer arm replaces the best, so ties keep the earliest pixel in reading
      // order.
      if (!best || arm > best->arm) best = MaskPixel{x, y, arm};
    }
  }
  return best;
}

}  // namespace nook::render
