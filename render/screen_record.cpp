/*
 * Rectangle arithmetic for redrawing only part of the screen. It clips and overlap-tests
 * rectangles, keeps a screen record's changed rectangles in bounds, finds the 16-pixel blocks that
 * differ between two read-back pictures, and maps picture pixels to the screen pixels that show
 * them once enlarged. changedBlocks works in picture pixels. shownArea turns each of its
 * rectangles into a screen rectangle clipped to the viewport, which the showing code passes on
 * through ScreenRecord::shownIn to drew.
 */
#include "render/screen_record.h"

#include <algorithm>
#include <cstring>

namespace nook::render {

// Takes the larger low edge and the smaller high edge on each axis: {0,0,10,10} inside {5,5,10,10}
// gives {5,5,5,5}.
Viewport clipped(const Viewport& rect, const Viewport& bounds) {
  const int x0 = std::max(rect.x, bounds.x);
  const int y0 = std::max(rect.y, bounds.y);
  const int x1 = std::min(rect.x + rect.width, bounds.x + bounds.width);
  const int y1 = std::min(rect.y + rect.height, bounds.y + bounds.height);
  // Rectangles that only touch along an edge give x1 == x0 and count as not meeting.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const Viewport& a, const Viewport& b) { return !clipped(a, b).empty(); }

void ScreenRecord::drew(const Viewport& area) {
  constexpr std::size_t mostRectangles = 16;
  // Once the whole screen is marked changed, single rectangles add nothing.
  if (area.empty() || changedWhole) return;
  changed.push_back(area);
  // From the 17th rectangle on, the list collapses to the one box around them all.
  if (changed.size() <= mostRectangles) return;
  Viewport around = changed.front();
  for (const Viewport& rect : changed) {
    // The far edges are taken before x and y move, because width and height are measured from the
    // old corner.
    const int x1 = std::max(around.x + around.width, rect.x + rect.width);
    const int y1 = std::max(around.y + around.height, rect.y + rect.height);
    around.x = std::min(around.x, rect.x);
    around.y = std::min(around.y, rect.y);
    around.width = x1 - around.x;
    around.height = y1 - around.y;
  }
  changed = {around};
}

std::vector<Viewport> changedBlocks(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
                                    int width, int height) {
  std::vector<Viewport> found;
  const std::size_t rowBytes = std::size_t(width) * 4;
  // Non-positive sizes or buffers of the wrong length give one rectangle of the whole picture
  // (sizes clamped at 0), so everything is shown again.
  if (width <= 0 || height <= 0 || before.size() != after.size() || after.size() != rowBytes * std::size_t(height))
    return {{0, 0, std::max(width, 0), std::max(height, 0)}};
  // Rounds up: a width of 40 gives 3 columns, the last covering 8 pixels.
  const int columns = (width + changeBlock - 1) / changeBlock;
  std::vector<char> changed(static_cast<std::size_t>(columns));
  // The rectangles of the row of blocks before, to join with those of the same columns.
  std::vector<std::size_t> openBelow;
  for (int y0 = 0; y0 < height; y0 += changeBlock) {
    const int y1 = std::min(height, y0 + changeBlock);
    std::fill(changed.begin(), changed.end(), 0);
    for (int y = y0; y < y1; ++y) {
      const std::uint8_t* a = before.data() + std::size_t(y) * rowBytes;
      const std::uint8_t* b = after.data() + std::size_t(y) * rowBytes;
      for (int column = 0; column < columns; ++column) {
        // A column already found changed in this block row needs no more comparing.
        if (changed[std::size_t(column)]) continue;
        const int x0 = column * changeBlock;
        // The last column may be narrower than changeBlock.
        const std::size_t bytes = std::size_t(std::min(width, x0 + changeBlock) - x0) * 4;
        if (std::memcmp(a + std::size_t(x0) * 4, b + std::size_t(x0) * 4, bytes) != 0) changed[std::size_t(column)] = 1;
      }
    }
    std::vector<std::size_t> open;
    for (int column = 0; column < columns;) {
      if (!changed[std::size_t(column)]) {
        ++column;
        continue;
      }
      int end = column;
      while (end < columns && changed[std::size_t(end)]) ++end;
      // Adjacent changed columns form one run. Its width is cut at the picture's right edge.
      const Viewport run{column * changeBlock, y0, std::min(width, end * changeBlock) - column * changeBlock, y1 - y0};
      // A run extends a rectangle from the row of blocks before only if that rectangle has the
      // same columns and ends exactly where this row starts. Otherwise the run starts a new
      // rectangle.
      const auto below = std::find_if(openBelow.begin(), openBelow.end(), [&](std::size_t i) {
        return found[i].x == run.x && found[i].width == run.width && found[i].y + found[i].height == run.y;
      });
      if (below != openBelow.end()) {
        found[*below].height += run.height;
        open.push_back(*below);
      } else {
        open.push_back(found.size());
        found.push_back(run);
      }
      column = end;
    }
    // Only rectangles started or extended in this row can grow in the next one.
    openBelow = std::move(open);
  }
  return found;
}

Viewport shownArea(const Viewport& rect, int width, int height, const Viewport& viewport) {
  if (rect.empty() || width <= 0 || height <= 0) return {};
  // Screen pixel x samples picture pixel floor((x - viewport.x + 0.5) * width / viewport.width).
  const auto span = [](int first, int count, int size, int at, int extent) {
    // The start is rounded down and the end rounded up, then each is widened by one pixel. With
    // size 100, extent 300, at 0, first 10 and count 5: from 29, to (4500+99)/100+1 = 46, so the
    // span is 29 with width 17. Products use long long.
    const long long from = at + (static_cast<long long>(first) * extent) / size - 1;
    const long long to = at + (static_cast<long long>(first + count) * extent + size - 1) / size + 1;
    return std::pair<int, int>{int(from), int(to - from)};
  };
  const auto [x, w] = span(rect.x, rect.width, width, viewport.x, viewport.width);
  const auto [y, h] = span(rect.y, rect.height, height, viewport.y, viewport.height);
  return clipped({x, y, w, h}, viewport);
}

}  // namespace nook::render
