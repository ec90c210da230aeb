/*
 * Turns pointer and key input into a value within a SliderRange, and draws that value as a label
 * row over a pill track. sliderValueAt maps a position to a snapped value. The thumb's travel is
 * inset by half a thumb, so at the range's ends the thumb's edge meets the input's edge. arrange()
 * must run before drawing or hit testing, because bounds_ and labelRow_ come from it. Drags report
 * each changed value to onInput_ and the final one to onChange_, while keys report both at once.
 */
#include "ui/range_slider.h"

#include <algorithm>
#include <cmath>

#include "ui/theme.h"

namespace nook::ui {

namespace {

constexpr double trackThickness = 6;
constexpr double thumbSize = 24;

}  // namespace

double sliderValueAt(const SliderRange& range, double trackLeft, double trackWidth, double x) {
  // A zero or negative width maps every x to min. Example: range 0..100 step 5, trackLeft 12,
  // width 200, x 55 gives t 0.215 and raw 21.5; 21.5 / 5 + 0.5 floors to 4, so the value is 20.
  const double t = trackWidth > 0 ? std::clamp((x - trackLeft) / trackWidth, 0.0, 1.0) : 0;
  const double raw = range.min + t * (range.max - range.min);
  if (range.step <= 0) return raw;
  const double snapped = range.min + std::floor((raw - range.min) / range.step + 0.5) * range.step;
  // Snapping can overshoot when the span is not a whole number of steps (0..10 step 4: raw 10
  // snaps to 12), so the result is clamped again.
  return std::clamp(snapped, range.min, range.max);
}

RangeSlider::RangeSlider(std::string label, SliderRange range, double value, std::function<void(double)> onInput,
                         std::function<void(double)> onChange)
    : label_(std::move(label)),
      range_(range),
      value_(value),
      onInput_(std::move(onInput)),
      onChange_(std::move(onChange)) {}

Size RangeSlider::measure(const LayoutContext& context, double maxWidth) {
  labelRow_ = context.shaper.lineHeight({context.smallText});
  return {maxWidth, labelRow_ + theme::controlMedium};
}

// measure() is rerun to refresh labelRow_, which input() and therefore thumb() depend on.
void RangeSlider::arrange(const LayoutContext& context, const Rect& rect) {
  measure(context, rect.width);
  textSize_ = context.smallText;
  bounds_ = rect;
}

Rect RangeSlider::input() const { return {bounds_.x, bounds_.y + labelRow_, bounds_.width, theme::controlMedium}; }

double RangeSlider::trackLeft() const { return bounds_.x + thumbSize / 2; }
// A 300 wide slider gives thumb centres from x + 12 to x + 288; a slider narrower than one thumb
// gives a track of no length.
double RangeSlider::trackWidth() const { return std::max(0.0, bounds_.width - thumbSize); }

Rect RangeSlider::thumb() const {
  const double span = range_.max - range_.min;
  const double t = span > 0 ? std::clamp((value_ - range_.min) / span, 0.0, 1.0) : 0;
  const Rect in = input();
  return centredRect({trackLeft() + t * trackWidth(), in.centre().y}, {thumbSize, thumbSize});
}

void RangeSlider::draw(DrawContext& context) const {
  Painter& painter = context.painter;
  painter.textLine(label_, {textSize_}, {bounds_.x, bounds_.y}, theme::dimText);
  const TextStyle valueStyle{textSize_, FontWeight::regular, true};
  const double valueWidth = painter.shaper().measure(text, valueStyle);
  painter.textLine(text, valueStyle, {bounds_.right() - valueWidth, bounds_.y}, theme::text);

  const Rect in = input();
  const Rect track{in.x, in.centre().y - trackThickness / 2, in.width, trackThickness};
  painter.box(track, {theme::line, {}, 0, theme::pill});
  const Rect t = thumb();
  // The filled part runs from the track's left end to the thumb's centre.
  painter.box({track.x, track.y, t.centre().x - track.x, trackThickness},
              {theme::accent.withAlpha(0.6f), {}, 0, theme::pill});
  // Drawn before the thumb, so the thumb paints over it.
  drawFocusRing(context, t, theme::pill);
  painter.box(t, {theme::accent, {}, 0, theme::pill});
}

Widget* RangeSlider::hitTest(Point p) {
  // Only the input row takes presses; the label row above it is text.
  return enabled && input().contains(p) ? this : nullptr;
}

void RangeSlider::moveTo(double x) {
  const double next = sliderValueAt(range_, trackLeft(), trackWidth(), x);
  // Only a real change is reported, so a drag that stays on one snapped value sends nothing.
  if (next == value_) return;
  value_ = next;
  if (onInput_) onInput_(value_);
}

void RangeSlider::pointerDown(Point p) {
  dragging_ = true;
  // Kept so pointerCancel() can tell whether the drag changed anything.
  startValue_ = value_;
  moveTo(p.x);
}

void RangeSlider::pointerMove(Point p) {
  if (dragging_) moveTo(p.x);
}

void RangeSlider::pointerUp(Point p) {
  if (!dragging_) return;
  moveTo(p.x);
  dragging_ = false;
  // Sent on every release, even when the value did not change.
  if (onChange_) onChange_(value_);
}

void RangeSlider::pointerCancel() {
  if (!dragging_) return;
  dragging_ = false;
  // A cancelled drag still leaves the value where it was moved to, like a release.
  if (value_ != startValue_ && onChange_) onChange_(value_);
}

bool RangeSlider::key(std::string_view key) {
  double next = value_;
  // Keys step from the current value without snapping it to the step grid.
  if (key == "ArrowRight" || key == "ArrowUp")
    next = value_ + range_.step;
  else if (key == "ArrowLeft" || key == "ArrowDown")
    next = value_ - range_.step;
  else if (key == "Home")
    next = range_.min;
  else if (key == "End")
    next = range_.max;
  else
    return false;
  // A handled key returns true even when the value is already at that end and nothing changes.
  next = std::clamp(next, range_.min, range_.max);
  if (next != value_) {
    value_ = next;
    if (onInput_) onInput_(value_);
    if (onChange_) onChange_(value_);
  }
  return true;
}

}  // namespace nook::ui
