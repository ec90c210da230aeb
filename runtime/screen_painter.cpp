#include "runtime/screen_painter.h"

#include <epoxy/gl.h>

namespace nook {

void paintBackground(platform::Surface& surface) {
  platform::Size pixels = surface.pixelSize();
  glBindFramebuffer(GL_FRAMEBUFFER, surface.screenFramebuffer());
  glViewport(0, 0, pixels.width, pixels.height);
  platform::Colour colour = surface.background();
  glClearColor(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace nook
