/*
 * Base behaviour of the widget tree, plus a vertical stack and a root that routes input. Drawing
 * and focus order walk children depth-first, parent first; hit testing walks them in reverse so
 * the topmost widget wins. WidgetRoot sends each pointer sequence to the widget pressed at its
 * start, and Tab cycles focus through the widgets that are focusable at that moment.
 */
#include "ui/widget.h"

#include <algorithm>
#include <utility>

#include "ui/theme.h"

namespace nook::ui {

void Widget::arrange(const LayoutContext&, const Rect& rect) { bounds_ = rect; }

void Widget::draw(DrawContext& context) const {
  for (const auto& child : children_) child->draw(context);
}

Widget* Widget::hitTest(Point p) {
  // A disabled widget hides its whole subtree from hits.
  if (!enabled || !bounds_.contains(p)) return nullptr;
  // Later children are drawn on top, so they are asked first.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (Widget* hit = (*it)->hitTest(p)) return hit;
  }
  // A non-interactive widget with no hit child lets the point fall through to its parent.
  return interactive() ? this : nullptr;
}

void Widget::collectFocusable(std::vector<Widget*>& out) {
  if (!enabled) return;
  // The parent comes before its children, so Tab order follows tree order.
  if (focusable()) out.push_back(this);
  for (const auto& child : children_) child->collectFocusable(out);
}

void Widget::drawFocusRing(DrawContext& context, const Rect& rect, double radius) const {
  if (context.focused != this) return;
  // The ring sits 4 px outside the rect, and its radius grows by the same amount so it stays
  // concentric.
  const double outset = theme::focusRingGap + theme::focusRingWidth;
  context.painter.box(rect.outset(outset), {Colour::hex(0, 0), theme::text, theme::focusRingWidth, radius + outset});
}

// A child that measures 0 high (one hidden for now) takes no room and no gap.
Size Column::measure(const LayoutContext& context, double maxWidth) {
  Size total{0, 0};
  bool first = true;
  for (const auto& child : children_) {
    const Size s = child->measure(context, maxWidth);
    if (s.height <= 0) continue;
    total.width = std::max(total.width, s.width);
    total.height += s.height + (first ? 0 : gap_);
    first = false;
  }
  return total;
}

void Column::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  double y = rect.y;
  for (const auto& child : children_) {
    const Size s = child->measure(context, rect.width);
    child->arrange(context, {rect.x, y, rect.width, s.height});
    // A hidden child still gets a zero-high rect at the current y, but adds no gap.
    if (s.height > 0) y += s.height + gap_;
  }
}

void WidgetRoot::layout(const LayoutContext& context, const Rect& rect) { content_->arrange(context, rect); }

void WidgetRoot::draw(Painter& painter, IconTextures& icons, double nowMs) const {
  // The focused widget is passed only while the ring is visible, so pointer focus draws no ring.
  DrawContext context{painter, icons, nowMs, focusVisible_ ? focused_ : nullptr};
  content_->draw(context);
}

bool WidgetRoot::pointer(PointerPhase phase, Point p) {
  switch (phase) {
    case PointerPhase::down: {
      Widget* hit = content_->hitTest(p);
      // A press moves focus like a click does, but the ring stays for keyboard users only.
      focusVisible_ = false;
      // A press on the root's empty area is reported as handled, so it does not reach whatever
      // lies beneath.
      if (hit == nullptr) return content_->bounds().contains(p);
      if (hit->focusable()) focused_ = hit;
      // Capture sends moves and the release to this widget even when the pointer leaves it.
      captured_ = hit;
      hit->pointerDown(p);
      return true;
    }
    case PointerPhase::move:
      if (captured_ == nullptr) return false;
      captured_->pointerMove(p);
      return true;
    case PointerPhase::up:
      if (captured_ == nullptr) return false;
      // Capture is cleared before the widget's handler runs.
      std::exchange(captured_, nullptr)->pointerUp(p);
      return true;
    case PointerPhase::cancel:
      if (captured_ == nullptr) return false;
      std::exchange(captured_, nullptr)->pointerCancel();
      return true;
  }
  return false;
}

bool WidgetRoot::key(std::string_view key, bool shift) {
  // Rebuilt on every key, so the order matches the current tree.
  std::vector<Widget*> order;
  content_->collectFocusable(order);
  if (key == "Tab") {
    if (order.empty()) return false;
    focusVisible_ = true;
    const auto at = std::find(order.begin(), order.end(), focused_);
    if (at == order.end()) {
      // With nothing focused, Tab starts at the first widget and Shift+Tab at the last; the
      // branches below wrap around at the ends.
      focused_ = shift ? order.back() : order.front();
    } else if (shift) {
      focused_ = at == order.begin() ? order.back() : *(at - 1);
    } else {
      focused_ = at + 1 == order.end() ? order.front() : *(at + 1);
    }
    return true;
  }
  // A widget that went away or was disabled no longer holds focus.
  if (std::find(order.begin(), order.end(), focused_) == order.end()) focused_ = nullptr;
  if (focused_ == nullptr) return false;
  focusVisible_ = true;
  return focused_->key(key);
}

}  // namespace nook::ui
