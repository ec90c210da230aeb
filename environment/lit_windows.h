// Which windows of the houses across the street are lit. Every window number keeps its own period
// of 30 to 120 minutes with its own phase, and in each period is lit with the probability of the
// hour's share. The renderer's surface shader evaluates the same rule per texel from
// `uWindowClock` and `uWindowShare`, which `windowUniforms` computes once per frame.
#pragma once

#include "environment/astronomy.h"

namespace nook {

// Minutes within a week, with fractions: (instant / 60000) mod 10080, non-negative.
double windowClock(double instant);
// Share of windows lit in the solar hour `floor(hour)`.
double windowShare(double solarHour);
// The fractional part of sin(x) * 43758.5453; the shader's hash1.
double windowHash(double x);
// Window number n (1..255) lit at window clock `clock` with the given share.
bool windowLit(int n, double clock, double share);

struct WindowUniforms {
  double clock = 0;    // uWindowClock
  double share = 0.5;  // uWindowShare
};

WindowUniforms windowUniforms(double clockInstant, const Location& location);

}  // namespace nook
