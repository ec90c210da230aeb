// The plain records of the room's picture and where it lies in the window: points in the
// window and in device coordinates, rectangles of the window, and the picture's pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace nook {

// A point in normalised device coordinates, x and y in -1..1, y up.
struct DevicePoint {
  double x = 0;
  double y = 0;
};

// A point in the window, logical pixels.
struct WindowPoint {
  double x = 0;
  double y = 0;
};

// A rectangle in the window, logical pixels.
struct CanvasRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, straight alpha
};

}  // namespace nook
