#include "app/screen_capture.h"

#include <cstring>

#include <epoxy/gl.h>

namespace nook {

RgbaImage captureScreen(platform::Surface& surface) {
  const platform::Size size = surface.pixelSize();
  RgbaImage image{size.width, size.height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(size.width) * size.height * 4)};
  if (image.rgba.empty()) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.screenFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL reads bottom row first; the image is stored top row first.
  const std::size_t row = static_cast<std::size_t>(size.width) * 4;
  std::vector<std::uint8_t> swap(row);
  for (int top = 0, bottom = size.height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(swap.data(), &image.rgba[top * row], row);
    std::memcpy(&image.rgba[top * row], &image.rgba[bottom * row], row);
    std::memcpy(&image.rgba[bottom * row], swap.data(), row);
  }
  // The window is opaque whatever the blending left in alpha.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace nook
