#include "room/frame_step.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"

namespace nook {

double frameStep(double gapSeconds, double timeScale) {
  // A clock that steps back (or a first frame stamped before creation) simulates nothing.
  return std::clamp(gapSeconds, 0.0, frameStepCap) * timeScale;
}

SubSteps catSubSteps(double dt) {
  // A relative tolerance far below any real frame time absorbs the rounding of dt itself.
  double parts = dt / catSubStep;
  int count = static_cast<int>(std::ceil(parts - 1e-9 * std::max(1.0, parts)));
  count = std::max(1, count);
  return SubSteps{count, dt / count};
}

int inspectionUpdates(double seconds) {
  // `!(seconds > 0)` also catches NaN; clamping before the conversion keeps it in int's range.
  if (!(seconds > 0)) return 0;
  return static_cast<int>(roundHalfUp(std::min(seconds, maxInspectionSeconds) * 60.0));
}

}  // namespace nook
