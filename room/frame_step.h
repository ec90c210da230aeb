// The time arithmetic of the frame loop: how much simulated time one frame advances and how the
// cat's share is split, and how many fixed steps the inspection operations take.
#pragma once

namespace nook {

// Longest simulated step of one frame, before the time scale (seconds).
inline constexpr double frameStepCap = 0.05;
// Longest single cat update (seconds).
inline constexpr double catSubStep = 0.05;
// Fixed cat step of `advance` and `advanceUntil` (seconds).
inline constexpr double inspectionStep = 1.0 / 60.0;
// Most cat time one `advance` or `advanceUntil` may ask for (seconds). An hour is longer than
// any routine runs before it repeats, and its 216,000 updates still finish in seconds, so a
// test never needs more while a slip of the exponent cannot block the main thread for hours.
inline constexpr double maxInspectionSeconds = 3600.0;

// Simulated seconds for a frame that came `gapSeconds` after the previous one: the gap capped
// at 0.05 s, times the time scale. A return from a hidden window therefore never jumps.
double frameStep(double gapSeconds, double timeScale);

struct SubSteps {
  int count = 1;
  double each = 0;
};

// dt split into max(1, ceil(dt / 0.05)) equal cat updates. A dt that is a whole multiple of
// 0.05 (0.05 x 3 = 0.15000000000000002 in doubles) counts as that multiple, so time scale 3 with
// a capped frame gives three updates of 0.05 s rather than four shorter ones.
SubSteps catSubSteps(double dt);

// Number of 1/60 s cat updates for `seconds` of inspection time, rounded halves up. The
// seconds are taken within [0, maxInspectionSeconds] first (NaN as 0), so any double is safe.
int inspectionUpdates(double seconds);

}  // namespace nook
