/*
 * Implements the CPU side of the shader's lit-window rule: a minute clock that repeats weekly, the
 * lit share for each solar hour, and the hash test for each window.
 */
#include "environment/lit_windows.h"

#include <array>
#include <cmath>

#include "environment/time_stage.h"

namespace nook {

namespace {

constexpr double minutesPerWeek = 10080;

constexpr std::array<double, 24> hourlyShare = {0.25, 0.15, 0.12, 0.1,  0.1,  0.15, 0.3, 0.4, 0.3, 0.2,  0.2,  0.2,
                                                0.2,  0.2,  0.2,  0.25, 0.35, 0.5,  0.6, 0.6, 0.6, 0.55, 0.45, 0.35};

}  // namespace

double windowClock(double instant) {
  double minutes = std::fmod(instant / 60000, minutesPerWeek);
  // `fmod` keeps the sign of the dividend, so instants before the epoch are wrapped back into
  // 0..10080.
  if (minutes < 0) minutes += minutesPerWeek;
  return minutes;
}

double windowShare(double solarHour) {
  const double hour = std::floor(solarHour);
  // A negative, out-of-range or NaN hour falls back to a share of 0.5.
  if (!(hour >= 0 && hour < 24)) return 0.5;
  return hourlyShare[static_cast<std::size_t>(hour)];
}

double windowHash(double x) {
  const double v = std::sin(x) * 43758.5453;
  return v - std::floor(v);
}

bool windowLit(int n, double clock, double share) {
  const double period = 30 + 90 * windowHash(1.7 * n);
  // The per-window phase shifts the slot boundaries; within one slot the lit test gives the same
  // answer.
  const double slot = std::floor((clock + windowHash(3.1 * n) * period) / period);
  return windowHash(7.3 * n + 13.1 * slot) < share;
}

WindowUniforms windowUniforms(double clockInstant, const Location& location) {
  return WindowUniforms{windowClock(clockInstant), windowShare(solarHour(clockInstant, location))};
}

}  // namespace nook
