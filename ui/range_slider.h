// A labelled slider: a label row (label in dim text, the value text at the right with tabular
// digits) over a 44 px high input with a 6 px pill track and a 24 px round accent thumb.
// Dragging emits `input` with each new value and `change` on release; arrow keys step and emit
// both.
#pragma once

#include <functional>
#include <string>

#include "ui/widget.h"

namespace nook::ui {

struct SliderRange {
  double min = 0;
  double max = 100;
  double step = 1;
};

// The value under a horizontal position on a track: clamped to the range and snapped to the
// nearest step counted from min.
double sliderValueAt(const SliderRange& range, double trackLeft, double trackWidth, double x);

class RangeSlider : public Widget {
 public:
  RangeSlider(std::string label, SliderRange range, double value, std::function<void(double)> onInput,
              std::function<void(double)> onChange);

  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;

  bool interactive() const override { return true; }
  Widget* hitTest(Point p) override;
  void pointerDown(Point p) override;
  void pointerMove(Point p) override;
  void pointerUp(Point p) override;
  void pointerCancel() override;
  bool key(std::string_view key) override;

  double value() const { return value_; }
  void setValue(double value) { value_ = value; }
  // The value's text (e.g. "50%" or "Off"), shown at the right of the label row.
  std::string text;
  // The input area (44 high) and the thumb's rectangle, after arrange().
  Rect input() const;
  Rect thumb() const;

 private:
  void moveTo(double x);
  // The span the thumb's centre travels: the input inset by half a thumb at each end.
  double trackLeft() const;
  double trackWidth() const;

  std::string label_;
  SliderRange range_;
  double value_;
  std::function<void(double)> onInput_;
  std::function<void(double)> onChange_;
  bool dragging_ = false;
  double startValue_ = 0;
  double textSize_ = 13;
  double labelRow_ = 20;
};

}  // namespace nook::ui
