// A small retained widget tree: widgets measure themselves, are given a rectangle, draw through
// the painter and take pointer and key input. WidgetRoot owns one tree and adds what a tree
// needs as a whole: pointer capture, keyboard focus with Tab cycling, and the focus ring that
// shows only after keyboard use.
//
// Layout and input need no GL (a TextShaper measures text), so both are testable; only draw()
// needs the painter.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "ui/geometry.h"
#include "ui/icon_textures.h"
#include "ui/motion.h"
#include "ui/painter.h"
#include "ui/text_shaper.h"

namespace nook::ui {

enum class PointerPhase { down, move, up, cancel };

struct LayoutContext {
  const TextShaper& shaper;
  double smallText = 13;  // logical pixels
  double bodyText = 14;
};

class Widget;

struct DrawContext {
  Painter& painter;
  IconTextures& icons;
  double nowMs = 0;
  const Widget* focused = nullptr;  // the widget that draws a focus ring, or none
};

class Widget {
 public:
  virtual ~Widget() = default;

  // The size this widget wants when at most maxWidth wide.
  virtual Size measure(const LayoutContext& context, double maxWidth) = 0;
  // Takes its final rectangle; containers place their children here.
  virtual void arrange(const LayoutContext& context, const Rect& rect);
  virtual void draw(DrawContext& context) const;

  // The deepest enabled widget under p that takes presses, or none.
  virtual Widget* hitTest(Point p);
  virtual bool interactive() const { return false; }
  virtual bool focusable() const { return interactive() && enabled; }
  // A press that began on this widget; moves and the release follow it even outside (capture).
  virtual void pointerDown(Point) {}
  virtual void pointerMove(Point) {}
  virtual void pointerUp(Point) {}
  virtual void pointerCancel() {}
  // A key while this widget has focus; true when used.
  virtual bool key(std::string_view) { return false; }

  // Focusable widgets in tree order.
  void collectFocusable(std::vector<Widget*>& out);
  // The controls that inspection reports by name, where they were arranged; none unless a
  // widget names its own.
  virtual std::vector<NamedBox> namedControls() const { return {}; }
  const Rect& bounds() const { return bounds_; }

  bool enabled = true;

 protected:
  // A focus ring around a rounded rectangle, drawn when this widget holds visible focus.
  void drawFocusRing(DrawContext& context, const Rect& rect, double radius) const;

  std::vector<std::unique_ptr<Widget>> children_;
  Rect bounds_;
};

// Children stacked top to bottom, each as wide as the column, `gap` apart; a child that
// measures 0 high (hidden for now) takes no room and no gap.
class Column : public Widget {
 public:
  explicit Column(double gap) : gap_(gap) {}
  template <typename W>
  W& add(std::unique_ptr<W> child) {
    W& ref = *child;
    children_.push_back(std::move(child));
    return ref;
  }
  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;

 private:
  double gap_;
};

class WidgetRoot {
 public:
  explicit WidgetRoot(std::unique_ptr<Widget> content) : content_(std::move(content)) {}

  void layout(const LayoutContext& context, const Rect& rect);
  void draw(Painter& painter, IconTextures& icons, double nowMs) const;

  // True when the event landed on (or was captured by) a widget of this tree.
  bool pointer(PointerPhase phase, Point p);
  // Tab and Shift+Tab move focus through the focusable widgets and wrap around; other keys go
  // to the focused widget. True when used.
  bool key(std::string_view key, bool shift);

  Widget* focused() const { return focused_; }
  bool focusVisible() const { return focusVisible_; }
  Widget& content() { return *content_; }

 private:
  std::unique_ptr<Widget> content_;
  Widget* captured_ = nullptr;
  Widget* focused_ = nullptr;
  bool focusVisible_ = false;
};

}  // namespace nook::ui
