// Showing the picture on a screen, whole or only where it changed (see screen_showing.h).
#include "render/screen_showing.h"

#include <utility>

namespace nook::render {

void ScreenShowing::show(const ColourTarget& picture, std::optional<Shown> before, unsigned targetFramebuffer,
                         const Viewport& viewport, ScreenRecord* screen) {
  const int width = picture.width;
  const int height = picture.height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFramebuffer);
  const Viewport whole[] = {viewport};
  // A screen that never keeps its frame (a window) is shown whole, without reading the picture
  // back for a next frame that could not use it.
  if (!screen || !screen->keepsFrames()) {
    showInAreas(picture, viewport, whole, screen);
  } else {
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (screen->unknown || !before || before->target != targetFramebuffer || before->viewport != viewport ||
        before->pixels.size() != pixels.size()) {
      showInAreas(picture, viewport, whole, screen);
    } else {
      std::vector<Viewport> areas = screen->drawnOver;
      for (const Viewport& block : changedBlocks(before->pixels, pixels, width, height))
        areas.push_back(shownArea(block, width, height, viewport));
      showInAreas(picture, viewport, areas, screen);
    }
    shown_ = Shown{targetFramebuffer, viewport, std::move(pixels)};
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  std::optional<Shown> shown = std::move(shown_);
  checkGl("showing the picture");
  // Only a picture shown without a GL error is known to be on the screen.
  shown_ = std::move(shown);
  if (screen) {
    screen->unknown = false;
    screen->drawnOver.clear();
  }
}

bool ScreenShowing::showAgain(const ColourTarget& picture, unsigned targetFramebuffer, const Viewport& viewport,
                              std::span<const Viewport> areas) {
  if (areas.empty()) return true;
  if (!shown_ || shown_->target != targetFramebuffer || shown_->viewport != viewport) return false;
  // Paint outside the picture lies over something else, which only its painter knows.
  for (const Viewport& area : areas)
    if (clipped(area, viewport) != area) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFramebuffer);
  showInAreas(picture, viewport, areas, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  checkGl("showing the picture again");
  return true;
}

void ScreenShowing::showInAreas(const ColourTarget& picture, const Viewport& viewport, std::span<const Viewport> areas,
                                ScreenRecord* screen) {
  // The scissor limits the same blit to each area, so every pixel shown is the one the whole
  // blit would give.
  glEnable(GL_SCISSOR_TEST);
  for (const Viewport& area : areas) {
    const Viewport inside = clipped(area, viewport);
    if (inside.empty()) continue;
    glScissor(inside.x, inside.y, inside.width, inside.height);
    glBlitFramebuffer(0, 0, picture.width, picture.height, viewport.x, viewport.y, viewport.x + viewport.width,
                      viewport.y + viewport.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (screen) screen->shownIn(inside);
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace nook::render
