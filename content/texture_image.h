// Texture images of a bundle, decoded from PNG to 8-bit RGBA with straight alpha and no
// colour conversion: the pixels carry palette data (red: base index, green: window number,
// alpha: coverage), so they must arrive exactly as stored.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nook {

struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top (first row of the file) to bottom, 4 bytes a pixel
};

// Fails with ContentError "<path>: is not a readable PNG image (<reason>)".
TextureImage decodePng(std::string_view bytes, std::string_view path);

}  // namespace nook
