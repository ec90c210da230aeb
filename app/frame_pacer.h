// When the main loop draws and how long it may sleep in between: at most one frame per display
// refresh (60 a second) while the window is visible, none while it is hidden, and no burst of
// catch-up frames after a stall. Pure arithmetic on the loop's clock (ms), so tests drive it.
#pragma once

#include <optional>

namespace nook {

class FramePacer {
 public:
  static constexpr double frameIntervalMs = 1000.0 / 60.0;
  // The longest sleep between turns of the loop, so platform events (a hidden window shown
  // again) are looked at even while no frame or timer is due.
  static constexpr double idlePollMs = 50;

  // The first frame is due at `startMs`.
  explicit FramePacer(double startMs) : nextFrameMs_(startMs) {}

  bool frameDue(double nowMs, bool visible) const { return visible && nowMs >= nextFrameMs_; }
  // A frame began at `startedMs`: the next is due one interval after the one before, or at
  // once when the loop has fallen more than an interval behind (late frames are not made up).
  void frameStarted(double startedMs);
  // How long the loop may wait for work at `nowMs`: until the next frame (visible) or a poll
  // (hidden), sooner when a timer is due within `untilTimerMs`, never longer than a poll.
  double waitMs(double nowMs, bool visible, std::optional<double> untilTimerMs) const;

 private:
  double nextFrameMs_;
};

}  // namespace nook
