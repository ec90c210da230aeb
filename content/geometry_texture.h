// A decoded texture image as the bundle loader hands it to the geometry builder: 8-bit RGBA,
// straight alpha, rows in file order (no flip). Its pixels are palette data, not colours.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nook {

struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, first row of the file first
};

// Decoded images keyed by bundle path ("textures/t000.png").
using TextureMap = std::map<std::string, TextureImage, std::less<>>;

}  // namespace nook
