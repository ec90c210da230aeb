// A switch: a 44 by 25.2 pill track (line-coloured; accent with the knob at the end when on), a
// 16 px round knob (dim, or panel-coloured when on) and the label after it. The whole row takes
// presses.
#pragma once

#include <functional>
#include <string>

#include "ui/widget.h"

namespace nook::ui {

class ToggleSwitch : public Widget {
 public:
  ToggleSwitch(std::string label, bool on, std::function<void()> onToggle);

  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;

  bool interactive() const override { return true; }
  void pointerDown(Point) override { pressed_ = true; }
  void pointerUp(Point p) override;
  void pointerCancel() override { pressed_ = false; }
  bool key(std::string_view key) override;

  // The owner sets the state it holds (the switch does not flip itself: the settings record decides).
  bool on = false;
  Rect track() const;
  const std::string& label() const { return label_; }
  Rect knob() const;

 private:
  std::string label_;
  std::function<void()> onToggle_;
  bool pressed_ = false;
  double textSize_ = 14;
};

}  // namespace nook::ui
