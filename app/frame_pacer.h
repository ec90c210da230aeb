// When the main loop draws and how long it may sleep in between: one frame per interval (as
// frameIntervalMs answers for the moment: a display refresh at most), none while there is no
// interval, and no burst of catch-up frames after a stall. While the interval stays the same the
// frames keep their rhythm; when it changes (the calm pace turns lively, or back) the next frame
// comes one new interval after the last one, not at the time planned with the old. Pure arithmetic on the loop's clock
// (ms), so tests drive it.
#pragma once

#include <optional>

namespace nook {

class FramePacer {
 public:
  // The longest sleep between turns of the loop, so platform events (a hidden window shown
  // again, a press on a calm one) are looked at even while no frame or timer is due.
  static constexpr double idlePollMs = 50;

  // The first frame is due at `startMs`.
  explicit FramePacer(double startMs) : nextFrameMs_(startMs) {}

  // `intervalMs` is the pace of the moment; none: no frames.
  bool frameDue(double nowMs, std::optional<double> intervalMs) const {
    return intervalMs && nowMs >= dueMs(*intervalMs);
  }
  // A frame began at `startedMs`: the next is due one interval after this one was due, or at
  // once when the loop has fallen more than an interval behind (late frames are not made up).
  void frameStarted(double startedMs, double intervalMs);
  // How long the loop may wait for work at `nowMs`: until the next frame (with an interval) or
  // a poll (without), sooner when a timer is due within `untilTimerMs`, never longer than a poll.
  double waitMs(double nowMs, std::optional<double> intervalMs, std::optional<double> untilTimerMs) const;

 private:
  double dueMs(double intervalMs) const {
    return !lastStartedMs_ || intervalMs == plannedWithMs_ ? nextFrameMs_ : *lastStartedMs_ + intervalMs;
  }

  double nextFrameMs_;
  std::optional<double> lastStartedMs_;
  double plannedWithMs_ = 0;  // the interval nextFrameMs_ was planned with
};

}  // namespace nook
