// The screen (the window's framebuffer, or the headless surface's stand-in) as the render side
// sees it: filled with the window's background before a frame, and read back whole for
// automation. The room's picture reaches it through the Renderer, the interface through the
// InterfacePass.
#pragma once

#include <cstdint>
#include <vector>

namespace nook::render {

// A framebuffer to show into (0: the window's own) and its size in device pixels.
struct ScreenTarget {
  unsigned framebuffer = 0;
  int width = 0;
  int height = 0;
};

// An opaque colour, 0 to 255 per channel.
struct ScreenColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// Fills the whole screen with the colour.
void clearScreen(const ScreenTarget& screen, ScreenColour colour);
// The screen as last drawn, RGBA8 with the top row first. Alpha is 255 everywhere: the window is
// opaque whatever blending left in the framebuffer's alpha.
std::vector<std::uint8_t> readScreen(const ScreenTarget& screen);
// Returns once the GPU has done everything asked of it so far, for timing a frame whole.
void finishDrawing();

}  // namespace nook::render
