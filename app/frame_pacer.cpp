#include "app/frame_pacer.h"

#include <algorithm>

namespace nook {

void FramePacer::frameStarted(double startedMs) { nextFrameMs_ = std::max(nextFrameMs_ + frameIntervalMs, startedMs); }

double FramePacer::waitMs(double nowMs, bool visible, std::optional<double> untilTimerMs) const {
  double wait = visible ? nextFrameMs_ - nowMs : idlePollMs;
  if (untilTimerMs) wait = std::min(wait, *untilTimerMs);
  return std::min(wait, idlePollMs);
}

}  // namespace nook
