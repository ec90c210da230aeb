// Rounded-rectangle geometry shared by drawing and hit testing. The painter draws a box as one
// quad whose fragment shader evaluates the same signed distance as below, so what a press hits
// is exactly what is drawn.
#pragma once

#include "ui/geometry.h"

namespace nook::ui {

// A shadow under a box, like a CSS box shadow: offset, blur radius and colour. The blur is the
// CSS blur radius (twice the Gaussian's standard deviation).
struct Shadow {
  double offsetX = 0;
  double offsetY = 0;
  double blur = 0;
  Colour colour = Colour::hex(0x000000, 0);
};

// The radius actually used: never more than half the shorter side ("pill" = a huge radius).
double clampedRadius(const Rect& rect, double radius);

// Distance from p to the rounded rectangle's outline: negative inside, positive outside.
double roundedRectDistance(const Rect& rect, double radius, Point p);

// Inside the rounded outline (corners excluded).
bool roundedRectContains(const Rect& rect, double radius, Point p);

// The area a shadow can darken: the offset box grown by the blur's visible reach (1.5 blur
// radii, where a Gaussian of standard deviation blur / 2 has fallen below 0.1 percent).
Rect shadowBounds(const Rect& rect, const Shadow& shadow);

// Coverage of the shadow at p (0..1, before the shadow's own alpha): a Gaussian-blurred box,
// evaluated on the rounded rectangle's distance.
double shadowCoverage(const Rect& rect, double radius, const Shadow& shadow, Point p);

}  // namespace nook::ui
