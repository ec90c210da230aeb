// An 8-bit RGBA picture in memory (straight alpha, rows from the top). The CPU side of every
// texture the interface draws: pixel art and icons are composed here, tested here, and only
// then uploaded (see texture.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace nook::ui {

using Rgba8 = std::array<std::uint8_t, 4>;

// 0xrrggbb as an opaque pixel.
constexpr Rgba8 rgba8(std::uint32_t rgb, std::uint8_t alpha = 255) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
          alpha};
}

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  RgbaImage() = default;
  RgbaImage(int w, int h, Rgba8 fill = {0, 0, 0, 0});

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Reading outside answers transparent; writing outside is ignored, so art may overhang.
  Rgba8 at(int x, int y) const;
  void set(int x, int y, Rgba8 colour);
  void fillRect(int x, int y, int w, int h, Rgba8 colour);
};

}  // namespace nook::ui
