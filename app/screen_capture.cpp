/*
 * Reads back the surface's screen framebuffer at its pixel size into an RGBA image.
 */
#include "app/screen_capture.h"

#include "render/screen_output.h"

namespace nook {

RgbaImage captureScreen(platform::Surface& surface) {
  const platform::Size size = surface.pixelSize();
  return RgbaImage{size.width, size.height, render::readScreen({surface.screenFramebuffer(), size.width, size.height})};
}

}  // namespace nook
