// Plain 2D records of the interface: points, sizes and rectangles in logical pixels (the unit
// every layout uses; the painter multiplies by the device-pixel scale), and straight-alpha
// colours. Nothing here touches GL.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace nook::ui {

struct Point {
  double x = 0;
  double y = 0;
};

struct Size {
  double width = 0;
  double height = 0;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double right() const { return x + width; }
  double bottom() const { return y + height; }
  Point centre() const { return {x + width / 2, y + height / 2}; }
  bool empty() const { return width <= 0 || height <= 0; }
  // Half-open on the right and bottom, so two touching rectangles never both claim a point.
  bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
  Rect inset(double dx, double dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
  bool operator==(const Rect&) const = default;
  Rect outset(double d) const { return inset(-d, -d); }
  Rect translated(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
};

inline Rect intersect(const Rect& a, const Rect& b) {
  const double left = std::max(a.x, b.x);
  const double top = std::max(a.y, b.y);
  const double right = std::min(a.right(), b.right());
  const double bottom = std::min(a.bottom(), b.bottom());
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

// A rectangle of the given size centred on a point.
inline Rect centredRect(Point centre, Size size) {
  return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

// A control where it lies, by the name automated drivers press it by.
struct NamedBox {
  std::string name;
  Rect box;
};

// Straight (not premultiplied) alpha, components 0..1.
struct Colour {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  // 0xrrggbb, opaque.
  static constexpr Colour hex(std::uint32_t rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
  }
  constexpr Colour withAlpha(float alpha) const { return {r, g, b, alpha}; }
  bool operator==(const Colour&) const = default;
};

}  // namespace nook::ui
