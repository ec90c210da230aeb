// The application's pixel-art icon for the desktop's menus and launchers.
#pragma once

#include <cstdint>
#include <vector>

namespace nook::bake {

// The sizes the desktop's icon theme gets (hicolor NxN/apps).
inline constexpr int appIconSizes[] = {16, 32, 48, 64, 128, 256};

// The icon as a PNG of size x size pixels; the size must be a multiple of 16.
std::vector<std::uint8_t> appIconPng(int size);

}  // namespace nook::bake
