// The critically damped spring step used for every smoothed quantity: view yaw and pitch,
// walking velocity, all cat channels and motions. No speed limit and no overshoot clamp.
#pragma once

namespace nook {

struct Damped {
  double value = 0;
  double velocity = 0;
};

// One step of length dt (seconds) towards target with smoothing time T (seconds).
Damped smoothDamp(double x, double target, double v, double smoothTime, double dt);

}  // namespace nook
