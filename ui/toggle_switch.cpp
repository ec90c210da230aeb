/*
 * Sizes, draws and handles input for the switch. arrange must run before draw, because track and
 * knob are placed from the stored bounds. Presses and keys only call onToggle_; the owner sets on.
 */
#include "ui/toggle_switch.h"

#include <algorithm>
#include <utility>

#include "ui/theme.h"

namespace nook::ui {

namespace {

constexpr double trackWidth = 44;
constexpr double trackHeight = 25.2;
constexpr double knobSize = 16;
constexpr double trackToLabelGap = 12;  // between the track and the label on its right

}  // namespace

ToggleSwitch::ToggleSwitch(std::string label, bool isOn, std::function<void()> onToggle)
    : on(isOn), label_(std::move(label)), onToggle_(std::move(onToggle)) {}

Size ToggleSwitch::measure(const LayoutContext& context, double) {
  const double text = context.shaper.measure(label_, {context.bodyText});
  return {trackWidth + trackToLabelGap + text, theme::controlMedium};
}

void ToggleSwitch::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  textSize_ = context.bodyText;
}

Rect ToggleSwitch::track() const {
  return {bounds_.x, bounds_.y + (bounds_.height - trackHeight) / 2, trackWidth, trackHeight};
}

Rect ToggleSwitch::knob() const {
  const Rect t = track();
  // The knob is inset (25.2 − 16) / 2 = 4.6 px from the track, so when on it ends 4.6 px short of
  // the track's right edge.
  const double inset = (trackHeight - knobSize) / 2;
  const double x = on ? t.right() - inset - knobSize : t.x + inset;
  return {x, t.y + inset, knobSize, knobSize};
}

void ToggleSwitch::draw(DrawContext& context) const {
  Painter& painter = context.painter;
  const Rect t = track();
  drawFocusRing(context, t, theme::pill);
  painter.box(t, {on ? theme::accent : theme::line, {}, 0, theme::pill});
  painter.box(knob(), {on ? theme::panel : theme::dimText, {}, 0, theme::pill});
  const TextStyle style{textSize_};
  const ShapedText shaped = painter.shaper().shape(label_, style);
  // Centres the text's ascent plus descent on the row, then drops to the baseline.
  const double baseline = bounds_.y + (bounds_.height - shaped.ascent - shaped.descent) / 2 + shaped.ascent;
  painter.text(shaped, {t.right() + trackToLabelGap, baseline}, theme::text);
}

void ToggleSwitch::pointerUp(Point p) {
  // Toggles only when the press began on the switch and ends inside its bounds; exchange clears
  // pressed_ either way.
  if (std::exchange(pressed_, false) && bounds_.contains(p) && onToggle_) onToggle_();
}

bool ToggleSwitch::key(std::string_view key) {
  // Only Enter and space are taken; any other key returns false so it can be handled elsewhere.
  if (key != "Enter" && key != " ") return false;
  if (onToggle_) onToggle_();
  return true;
}

}  // namespace nook::ui
