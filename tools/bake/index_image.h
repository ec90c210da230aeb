// An image of palette data as the bundle's textures hold it: per texel a palette
// base index (red), a window number (green, lit windows only) and coverage (alpha).
// Rows are stored top first as authored; `upright` images are written bottom row
// first, because a quad whose v edge points up reads the file's first row at its bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nook::bake {

struct IndexImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> base;    // palette base index per texel
  std::vector<std::uint8_t> window;  // window number, 0 unless litWindow
  std::vector<std::uint8_t> alpha;   // 255 painted, 0 transparent

  IndexImage(int w, int h, int fill);
  void set(int x, int y, int index, int windowNumber = 0);
  void clear(int x, int y);
  int at(int x, int y) const { return base[static_cast<std::size_t>(y * width + x)]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void rect(int x0, int y0, int x1, int y1, int index, int windowNumber = 0);  // inclusive-exclusive
};

// Encodes as an 8-bit RGBA PNG; the bytes depend on nothing but the image.
std::vector<std::uint8_t> encodePng(const IndexImage& image, bool upright);
// Encodes straight 8-bit RGBA, rows top first; the bytes depend on nothing but the pixels.
std::vector<std::uint8_t> encodeRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace nook::bake
