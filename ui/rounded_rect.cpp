/*
 * Computes a signed distance to a rounded rectangle, and builds hit tests and Gaussian shadow
 * coverage on that distance.
 */
#include "ui/rounded_rect.h"

#include <algorithm>
#include <cmath>

namespace nook::ui {

double clampedRadius(const Rect& rect, double radius) {
  return std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2);
}

double roundedRectDistance(const Rect& rect, double radius, Point p) {
  const double r = clampedRadius(rect, radius);
  const Point c = rect.centre();
  // q measures how far p lies past the inner rectangle whose corners are the arc centres. For rect
  // 0,0,100,40 with radius 10 and p at the centre, qx is -40 and qy is -10, giving -10 - 10 = -20:
  // twenty inside the nearest edge.
  const double qx = std::abs(p.x - c.x) - (rect.width / 2 - r);
  const double qy = std::abs(p.y - c.y) - (rect.height / 2 - r);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  const double inside = std::min(std::max(qx, qy), 0.0);
  return outside + inside - r;
}

bool roundedRectContains(const Rect& rect, double radius, Point p) {
  return rect.contains(p) && roundedRectDistance(rect, radius, p) <= 0;
}

Rect shadowBounds(const Rect& rect, const Shadow& shadow) {
  return rect.translated(shadow.offsetX, shadow.offsetY).outset(shadow.blur * 1.5);
}

double shadowCoverage(const Rect& rect, double radius, const Shadow& shadow, Point p) {
  const Rect box = rect.translated(shadow.offsetX, shadow.offsetY);
  const double d = roundedRectDistance(box, radius, p);
  if (shadow.blur <= 0) return d <= 0 ? 1 : 0;
  const double sigma = shadow.blur / 2;
  // A Gaussian edge falloff: coverage is exactly 0.5 on the outline and tends to 1 inside and to 0
  // outside.
  return 0.5 * std::erfc(d / (sigma * std::sqrt(2.0)));
}

}  // namespace nook::ui
