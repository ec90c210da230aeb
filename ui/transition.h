// Time-based animation of one number, as the interface's slides and fades use it: a start and
// end value, a start instant, a duration and an easing curve. A zero duration (reduced motion)
// jumps straight to the end. Time is passed in; nothing here reads a clock.
#pragma once

namespace nook::ui {

enum class Easing { linear, easeOut, easeIn };

// The CSS curves: ease-out = cubic-bezier(0, 0, 0.58, 1), ease-in = cubic-bezier(0.42, 0, 1, 1).
double ease(Easing easing, double progress);

class Transition {
 public:
  Transition() = default;
  explicit Transition(double value) : from_(value), to_(value) {}

  // Moves from the current value at nowMs to `to` over durationMs.
  void start(double to, double nowMs, double durationMs, Easing easing);
  // Jumps without animating.
  void set(double value);

  double value(double nowMs) const;
  double target() const { return to_; }
  bool running(double nowMs) const { return durationMs_ > 0 && nowMs < startMs_ + durationMs_; }

 private:
  double from_ = 0;
  double to_ = 0;
  double startMs_ = 0;
  double durationMs_ = 0;
  Easing easing_ = Easing::linear;
};

}  // namespace nook::ui
