/*
 * Stores pixels as four bytes each, row after row, and routes every pixel access through inside()
 * so out-of-range coordinates never touch the buffer.
 */
#include "ui/rgba_image.h"

#include <cstddef>

namespace nook::ui {

RgbaImage::RgbaImage(int w, int h, Rgba8 fill) : width(w), height(h), pixels(static_cast<std::size_t>(w * h) * 4) {
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    for (std::size_t c = 0; c < 4; ++c) pixels[i + c] = fill[c];
  }
}

Rgba8 RgbaImage::at(int x, int y) const {
  if (!inside(x, y)) return {0, 0, 0, 0};
  // Byte offset of pixel (x, y): in a 10 wide image, (3, 2) starts at (2 * 10 + 3) * 4 = 92.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void RgbaImage::set(int x, int y, Rgba8 colour) {
  if (!inside(x, y)) return;
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  for (std::size_t c = 0; c < 4; ++c) pixels[i + c] = colour[c];
}

// Clipping comes from set(), so a rectangle may lie partly or wholly outside the image.
void RgbaImage::fillRect(int x, int y, int w, int h, Rgba8 colour) {
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) set(col, row, colour);
  }
}

}  // namespace nook::ui
