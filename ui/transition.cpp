#include "ui/transition.h"

#include <algorithm>
#include <cmath>

namespace nook::ui {

namespace {

// y of a cubic Bezier from (0, 0) to (1, 1) with control points (x1, y1), (x2, y2), at the x
// given: solve x(t) = x by bisection (monotonic for these curves), then evaluate y(t).
double cubicBezier(double x1, double y1, double x2, double y2, double x) {
  auto coordinate = [](double a, double b, double t) {
    const double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
  };
  double low = 0;
  double high = 1;
  for (int i = 0; i < 40; ++i) {
    const double mid = (low + high) / 2;
    if (coordinate(x1, x2, mid) < x) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return coordinate(y1, y2, (low + high) / 2);
}

}  // namespace

double ease(Easing easing, double progress) {
  const double p = std::clamp(progress, 0.0, 1.0);
  if (p == 0 || p == 1) return p;
  switch (easing) {
    case Easing::easeOut: return cubicBezier(0, 0, 0.58, 1, p);
    case Easing::easeIn: return cubicBezier(0.42, 0, 1, 1, p);
    case Easing::linear: break;
  }
  return p;
}

void Transition::start(double to, double nowMs, double durationMs, Easing easing) {
  from_ = value(nowMs);
  to_ = to;
  startMs_ = nowMs;
  durationMs_ = durationMs;
  easing_ = easing;
}

void Transition::set(double value) {
  from_ = to_ = value;
  durationMs_ = 0;
}

double Transition::value(double nowMs) const {
  if (durationMs_ <= 0 || nowMs >= startMs_ + durationMs_) return to_;
  if (nowMs <= startMs_) return from_;
  return from_ + (to_ - from_) * ease(easing_, (nowMs - startMs_) / durationMs_);
}

}  // namespace nook::ui
