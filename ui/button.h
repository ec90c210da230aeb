// Buttons of the interface: the square tool-bar button with a pixel icon, the pill button, the
// accent (primary) button, the full-width action row and the underlined text link.
#pragma once

#include <functional>
#include <string>

#include "ui/widget.h"

namespace nook::ui {

enum class ButtonKind {
  tool,     // 56 by 56, raised, icon only; accent text and border while its sheet is open
  pill,     // 44 high pill with a text label
  primary,  // accent background, page-coloured semibold label
  action,   // 56 high, full width, label left-aligned in body text
  link,     // underlined text
};

class Button : public Widget {
 public:
  // The label is also the accessible name of icon-only buttons.
  Button(ButtonKind kind, std::string label, std::string icon, std::function<void()> onPress);

  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;

  bool interactive() const override { return true; }
  void pointerDown(Point p) override;
  void pointerUp(Point p) override;
  void pointerCancel() override { pressed_ = false; }
  bool key(std::string_view key) override;

  // Marked while the sheet it opens is open.
  bool expanded = false;
  const std::string& label() const { return label_; }
  bool pressed() const { return pressed_; }

 private:
  TextStyle textStyle() const;
  double radius() const;

  ButtonKind kind_;
  std::string label_;
  std::string icon_;
  std::function<void()> onPress_;
  bool pressed_ = false;
  double textSize_ = 14;
};

}  // namespace nook::ui
