/*
 * Advances a critically damped spring by one step; e approximates exp(-2·dt/smoothTime) with a
 * cubic, so no exponential is evaluated.
 */
#include "core/smooth_damp.h"

namespace nook {

Damped smoothDamp(double x, double target, double v, double smoothTime, double dt) {
  const double omega = 2.0 / smoothTime;
  const double k = omega * dt;
  const double e = 1.0 / (1.0 + k + 0.48 * k * k + 0.235 * k * k * k);
  const double c = x - target;
  const double m = (v + omega * c) * dt;
  return {target + (c + m) * e, (v - omega * m) * e};
}

}  // namespace nook
