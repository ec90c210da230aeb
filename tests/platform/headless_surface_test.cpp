/*
 * Tests the off-screen surface that stands in for a window. When opened with a size, it reports
 * itself as headless and visible, runs an OpenGL 3.3 core context, and exposes a non-zero
 * framebuffer object where a window would use framebuffer 0. pixelAt reads single pixels back from
 * that framebuffer, so drawing, the boot colour and resizing can be checked by value. Resizes,
 * close requests and clipboard text are held in memory and handed out through pollEvents and the
 * clipboard calls.
 */
#include "platform/headless_surface.h"

#include <array>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace nook::platform {
namespace {

// Binds only the read target, leaving the draw binding alone. glReadPixels counts rows from the
// bottom-left, so (0, 0) is the bottom-left pixel.
std::array<unsigned char, 4> pixelAt(const Surface& surface, int x, int y) {
  std::array<unsigned char, 4> rgba{};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.screenFramebuffer());
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

TEST(HeadlessSurface, OpensA33CoreContextAtTheRequestedSize) {
  auto surface = openHeadlessSurface({320, 200});
  EXPECT_TRUE(surface->headless());
  EXPECT_TRUE(surface->visible());
  EXPECT_EQ(surface->logicalSize().width, 320);
  EXPECT_EQ(surface->pixelSize().height, 200);
  // epoxy_gl_version gives major times ten plus minor, so 33 means 3.3.
  EXPECT_GE(epoxy_gl_version(), 33);
  EXPECT_NE(surface->screenFramebuffer(), 0u) << "the off-screen framebuffer stands in for the window";
}

TEST(HeadlessSurface, StartsOnTheBootColour) {
  auto surface = openHeadlessSurface({64, 48});
  EXPECT_EQ(pixelAt(*surface, 10, 10), (std::array<unsigned char, 4>{0x12, 0x12, 0x14, 0xff}));
}

TEST(HeadlessSurface, DrawingIntoTheScreenFramebufferIsReadBack) {
  auto surface = openHeadlessSurface({64, 48});
  glBindFramebuffer(GL_FRAMEBUFFER, surface->screenFramebuffer());
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  surface->present();
  // (63, 47) is the top-right pixel of a 64 by 48 surface, so the clear covered the whole buffer.
  EXPECT_EQ(pixelAt(*surface, 63, 47), (std::array<unsigned char, 4>{0xff, 0, 0, 0xff}));
}

// Resizing twice to the same size yields one event, and a zero-width size yields none, so exactly
// one ResizeEvent is queued.
TEST(HeadlessSurface, ResizeReportsTheNewSizeOnce) {
  auto surface = openHeadlessSurface({100, 100});
  surface->resize({300, 150});
  surface->resize({300, 150});
  surface->resize({0, 10});
  const auto events = surface->pollEvents();
  ASSERT_EQ(events.size(), 1u);
  const auto& resized = std::get<ResizeEvent>(events[0]);
  EXPECT_EQ(resized.logical.width, 300);
  EXPECT_EQ(resized.logical.height, 150);
  EXPECT_EQ(surface->pixelSize().width, 300);
  // The blue channel 0x14 of the boot colour at the new far corner shows that the grown buffer is
  // filled with the boot colour.
  EXPECT_EQ(pixelAt(*surface, 299, 149)[2], 0x14);
}

TEST(HeadlessSurface, CloseRequestBecomesAQuitEvent) {
  auto surface = openHeadlessSurface({10, 10});
  EXPECT_TRUE(surface->pollEvents().empty());
  surface->requestClose();
  const auto events = surface->pollEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<QuitEvent>(events[0]));
  // The quit event is handed out once; the next poll is empty again.
  EXPECT_TRUE(surface->pollEvents().empty());
}

TEST(HeadlessSurface, KeepsClipboardTextInMemory) {
  auto surface = openHeadlessSurface({10, 10});
  // Before anything is set the clipboard is nullopt, not an empty string.
  EXPECT_EQ(surface->clipboardText(), std::nullopt);
  EXPECT_TRUE(surface->setClipboardText("purr"));
  EXPECT_EQ(surface->clipboardText(), "purr");
}

}  // namespace
}  // namespace nook::platform
