/*
 * Maps points between the window, the picture's rectangle and device coordinates. pictureRect
 * keeps the container's left and top and takes the shown width and height, and the other functions
 * convert through that rectangle.
 */
#include "room/picture_rect.h"

namespace nook {

CanvasRect pictureRect(const CanvasRect& container, double shownWidth, double shownHeight) {
  return CanvasRect{container.left, container.top, shownWidth, shownHeight};
}

WindowPoint windowPointOf(const DevicePoint& device, const CanvasRect& picture) {
  // Example: device (0, 0) in a 200 × 100 picture at (10, 20) lands at (110, 70); y flips because
  // device y points up.
  return WindowPoint{picture.left + (device.x + 1) / 2 * picture.width,
                     picture.top + (1 - device.y) / 2 * picture.height};
}

glm::dvec2 pictureOffset(const WindowPoint& window, const CanvasRect& picture) {
  return {window.x - picture.left, window.y - picture.top};
}

std::optional<glm::dvec2> pictureLocal(const WindowPoint& window, const CanvasRect& picture) {
  const glm::dvec2 local = pictureOffset(window, picture);
  // The right and bottom edges are excluded: x equal to the width is off the picture.
  if (local.x < 0 || local.y < 0 || local.x >= picture.width || local.y >= picture.height) return std::nullopt;
  return local;
}

}  // namespace nook
