/*
 * Keeps frames on one interval's rhythm and caps each sleep at a poll.
 */
#include "app/frame_pacer.h"

#include <algorithm>

namespace nook {

void FramePacer::frameStarted(double startedMs, double intervalMs) {
  // Behind by over an interval: due 100, interval 50, started 180 makes the next due at once, at
  // 180, not 150.
  nextFrameMs_ = std::max(dueMs(intervalMs) + intervalMs, startedMs);
  lastStartedMs_ = startedMs;
  plannedWithMs_ = intervalMs;
}

double FramePacer::waitMs(double nowMs, std::optional<double> intervalMs, std::optional<double> untilTimerMs) const {
  double wait = intervalMs ? dueMs(*intervalMs) - nowMs : idlePollMs;
  if (untilTimerMs) wait = std::min(wait, *untilTimerMs);
  return std::min(wait, idlePollMs);
}

}  // namespace nook
