// Small numeric helpers shared by every subsystem. "round" in this program always means
// to the nearest whole number with halves rounded up (towards +infinity).
#pragma once

#include <cmath>
#include <numbers>

namespace nook {

inline constexpr double pi = std::numbers::pi;
inline constexpr double tau = 2.0 * std::numbers::pi;

inline double roundHalfUp(double x) { return std::floor(x + 0.5); }

// An angle brought into [-pi, pi).
inline double wrap(double a) {
  double r = std::fmod(a + pi, tau);
  if (r < 0) r += tau;
  return r - pi;
}

inline double degrees(double radians) { return radians * 180.0 / pi; }
inline double radians(double degrees) { return degrees * pi / 180.0; }

inline double clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace nook
