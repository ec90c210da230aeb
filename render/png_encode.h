// PNG encoding of the picture for the automation interface's `pixels`.
#pragma once

#include <cstdint>
#include <vector>

namespace nook::render {

// `rgba` holds width * height RGBA8 pixels, the top row first. Throws std::runtime_error when
// the encoder fails.
std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace nook::render
