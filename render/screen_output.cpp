/*
 * Clears and reads back a screen framebuffer. clearScreen fills the whole target with one opaque
 * colour. readScreen copies the target into an RGBA buffer with the top row first and alpha forced
 * to 255. finishDrawing blocks until the GPU is idle.
 */
#include "render/screen_output.h"

#include <cstring>

#include "render/gl_api.h"

namespace nook::render {

void clearScreen(const ScreenTarget& screen, ScreenColour colour) {
  glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
  glViewport(0, 0, screen.width, screen.height);
  glClearColor(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<std::uint8_t> readScreen(const ScreenTarget& screen) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(screen.width) * screen.height * 4);
  // A zero width or height gives an empty buffer, returned before any GL call.
  if (rgba.empty()) return rgba;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer);
  // Rows come back with no padding, so each is exactly width * 4 bytes, as the row flip below
  // assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, screen.width, screen.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL reads the bottom row first.
  const std::size_t row = static_cast<std::size_t>(screen.width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows in pairs from the outside in: with height 5, rows 0↔4 and 1↔3 swap, and row 2
  // stays.
  for (int top = 0, bottom = screen.height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(swap.data(), &rgba[top * row], row);
    std::memcpy(&rgba[top * row], &rgba[bottom * row], row);
    std::memcpy(&rgba[bottom * row], swap.data(), row);
  }
  // Byte 3 of each 4-byte pixel is its alpha.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

void finishDrawing() { glFinish(); }

}  // namespace nook::render
