// The screen's fill and read-back on headless GL: rows come back top first, and alpha is opaque
// whatever the framebuffer holds.
#include "render/screen_output.h"

#include <gtest/gtest.h>

#include "render/gl_objects.h"
#include "tests/render/headless_gl.h"

namespace nook::render {
namespace {

TEST(ScreenOutput, ReadsTheTopRowFirstAndOpaque) {
  NOOK_NEED_GL();
  constexpr int width = 3;
  constexpr int height = 4;
  const ColourTarget target = makeColourTarget(width, height);
  const ScreenTarget screen{target.framebuffer.id(), width, height};
  clearScreen(screen, {10, 20, 30});
  // The top row (GL's last) half transparent red.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, height - 1, width, 1);
  glClearColor(1, 0, 0, 0.5f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const std::vector<std::uint8_t> rgba = readScreen(screen);
  ASSERT_EQ(rgba.size(), std::size_t(width * height * 4));
  EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(std::vector<std::uint8_t>(rgba.end() - 4, rgba.end()), (std::vector<std::uint8_t>{10, 20, 30, 255}));
}

}  // namespace
}  // namespace nook::render
