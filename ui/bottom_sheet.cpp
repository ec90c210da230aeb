/*
 * Positions, draws and routes input for a modal bottom sheet. layout() measures the content at the
 * sheet's width, fixes the open rectangle and places the close button and content, and starts the
 * slide-in the first time. The sheet's vertical shift is slide_ plus pull_; draw() translates by
 * it, and pointer() subtracts it, adding scroll_ as well for the body. Every close path goes
 * through requestClose(), which animates the sheet down, and tick() later reports onClose_ once.
 * Frame, owned by root_, holds the close button and the content as its only two children.
 */
#include "ui/bottom_sheet.h"

#include <algorithm>

#include "ui/theme.h"

namespace nook::ui {

namespace {

constexpr double closeButtonSize = 44;
constexpr double closeButtonInset = 6;
constexpr double bodyPadding = 20;
constexpr double bottomPadding = 12;
constexpr double gripWidth = 44;
constexpr double gripHeight = 6;

}  // namespace

Rect sheetRect(const SheetViewport& viewport, double headerHeight, double contentHeight) {
  const double width = std::min(viewport.size.width, theme::mediumWidth);
  // The landscape limit applies to short viewports: height 400 with safeTop 20 gives 356, while an
  // 800-high viewport gets 0.8 * 800 = 640.
  const double limit = viewport.landscape && viewport.size.height <= 500 ? viewport.size.height - viewport.safeTop - 24
                                                                         : viewport.size.height * 0.8;
  // Includes the bottom inset so the content clears it; the result is bottom-aligned and centred.
  const double wanted = headerHeight + contentHeight + bottomPadding + viewport.safeBottom;
  const double height = std::min(wanted, limit);
  return {(viewport.size.width - width) / 2, viewport.size.height - height, width, height};
}

// The sheet's widgets: the close button and the body content, in focus order.
class BottomSheet::Frame : public Widget {
 public:
  // closeButton() and content() rely on this child order (close at 0, content at 1), which is also
  // the focus order.
  Frame(std::unique_ptr<Widget> content, std::string closeLabel, std::function<void()> onCloseButton) {
    children_.push_back(
        std::make_unique<Button>(ButtonKind::tool, std::move(closeLabel), "close", std::move(onCloseButton)));
    children_.push_back(std::move(content));
  }
  // Reports the bounds that layout() set, because the sheet's size is decided outside the widget
  // tree.
  Size measure(const LayoutContext&, double) override { return {bounds_.width, bounds_.height}; }
  Button& closeButton() { return static_cast<Button&>(*children_[0]); }
  Widget& content() { return *children_[1]; }
  void drawContent(DrawContext& context) const { children_[1]->draw(context); }
  void drawClose(DrawContext& context) const { children_[0]->draw(context); }
  void setBounds(const Rect& r) { bounds_ = r; }
};

BottomSheet::BottomSheet(std::string title, std::unique_ptr<Widget> content, std::function<void()> onClose,
                         double openedAtMs, Motion motion, std::string closeLabel)
    : title_(std::move(title)),
      onClose_(std::move(onClose)),
      motion_(motion),
      openedAtMs_(openedAtMs),
      root_(makeFrame(std::move(content), std::move(closeLabel))) {}

std::unique_ptr<Widget> BottomSheet::makeFrame(std::unique_ptr<Widget> content, std::string closeLabel) {
  // The button callback gets no time, so it reads eventMs_, which pointer() and key() set before
  // routing. frame_ is a borrowed pointer into the widget that root_ owns.
  auto frame = std::make_unique<Frame>(std::move(content), std::move(closeLabel), [this] { requestClose(eventMs_); });
  frame_ = frame.get();
  return frame;
}

void BottomSheet::layout(const LayoutContext& context, const SheetViewport& viewport) {
  viewport_ = {0, 0, viewport.size.width, viewport.size.height};
  const double width = std::min(viewport.size.width, theme::mediumWidth);
  contentHeight_ = frame_->content().measure(context, width - 2 * bodyPadding).height;
  // sheet_ is empty only before the first layout, so a resize later does not restart the slide-in.
  const bool first = sheet_.empty();
  sheet_ = sheetRect(viewport, sheetHeaderHeight, contentHeight_);
  if (first) {
    // The slide starts fully below, timed from openedAtMs_, so a late first layout joins an
    // animation already under way.
    slide_.set(sheet_.height);
    slide_.start(0, openedAtMs_, theme::transitionMs(motion_), Easing::easeOut);
  }
  frame_->setBounds(sheet_);
  frame_->closeButton().arrange(context, {sheet_.right() - closeButtonInset - closeButtonSize,
                                          sheet_.y + closeButtonInset, closeButtonSize, closeButtonSize});
  const Rect b = body();
  frame_->content().arrange(context, {b.x + bodyPadding, b.y, b.width - 2 * bodyPadding, contentHeight_});
  // Keeps scroll in range after the content or sheet changes: 500 of content in a 300-high body
  // allows 0 to 200.
  scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, contentHeight_ - b.height));
  textSize_ = 16;
}

Rect BottomSheet::body() const {
  const double bottom = sheet_.bottom() - bottomPadding;
  // Runs from under the header to 12 pixels above the sheet's bottom, with a height never below
  // zero.
  return {sheet_.x, sheet_.y + sheetHeaderHeight, sheet_.width, std::max(0.0, bottom - sheet_.y - sheetHeaderHeight)};
}

double BottomSheet::offset(double nowMs) const { return slide_.value(nowMs) + pull_; }

Point BottomSheet::toContent(Point p, double nowMs) const { return {p.x, p.y - offset(nowMs) + scroll_}; }

void BottomSheet::draw(Painter& painter, IconTextures& icons, double nowMs) const {
  const double shift = offset(nowMs);
  // The backdrop fades with the sheet: shifted down by half its height, its alpha is 0.35 * 0.5 =
  // 0.175.
  const double shown = sheet_.height > 0 ? std::clamp(1 - shift / sheet_.height, 0.0, 1.0) : 1;
  painter.box(viewport_, {Colour::hex(0x000000, static_cast<float>(0.35 * shown))});

  painter.pushTranslation(0, shift);
  // The sheet runs on below the window so that only its top corners are round and its bottom
  // edge has no border.
  const Rect panel{sheet_.x, sheet_.y, sheet_.width, sheet_.height + theme::radiusLarge + 2};
  painter.shadow(panel, theme::radiusLarge, {0, -8, 20, theme::shadow});
  painter.box(panel, {theme::panel, theme::line, 1, theme::radiusLarge});
  painter.box(centredRect({sheet_.centre().x, sheet_.y + 8 + gripHeight / 2}, {gripWidth, gripHeight}),
              {theme::line, {}, 0, theme::pill});
  const TextStyle titleStyle{textSize_, FontWeight::semibold};
  const double titleHeight = painter.shaper().lineHeight(titleStyle);
  painter.textLine(title_, titleStyle, {sheet_.x + bodyPadding, sheet_.y + 6 + (closeButtonSize - titleHeight) / 2},
                   theme::text);
  // A focused control is passed in only while the focus ring is visible.
  DrawContext context{painter, icons, nowMs, root_.focusVisible() ? root_.focused() : nullptr};
  frame_->drawClose(context);

  // The clip is in sheet coordinates and the scroll is applied inside it; the pops undo both in
  // reverse order.
  painter.pushClip(body());
  painter.pushTranslation(0, -scroll_);
  frame_->drawContent(context);
  painter.popTranslation();
  painter.popClip();
  painter.popTranslation();
}

void BottomSheet::pointer(PointerPhase phase, Point p, double nowMs) {
  eventMs_ = nowMs;
  // Undoes slide and pull but not scroll; used for the header, the grip and the close button.
  const Point local{p.x, p.y - offset(nowMs)};
  switch (phase) {
    case PointerPhase::down: {
      // Once closing, new presses are ignored.
      if (leaving_) return;
      if (!sheet_.contains(local)) {
        // A backdrop press is only recorded; whether it closes is decided on release.
        pressOnBackdrop_ = true;
        return;
      }
      if (frame_->closeButton().bounds().contains(local)) {
        root_.pointer(phase, local);
      } else if (grip().contains(local)) {
        dragging_ = true;
        // Kept in window coordinates, because local ones shift as pull_ changes.
        dragStartY_ = p.y;
      } else if (body().contains(local)) {
        // The body gets scroll-adjusted coordinates, and the close button in the header gets
        // unscrolled ones.
        root_.pointer(phase, toContent(p, nowMs));
      }
      return;
    }
    case PointerPhase::move:
      if (dragging_) {
        // Clamped at zero, so dragging can only pull the sheet down.
        pull_ = std::max(0.0, p.y - dragStartY_);
      } else {
        root_.pointer(phase, frame_->closeButton().bounds().contains(local) ? local : toContent(p, nowMs));
      }
      return;
    case PointerPhase::up:
    case PointerPhase::cancel: {
      if (pressOnBackdrop_) {
        pressOnBackdrop_ = false;
        // Only a release outside the sheet after the guard time closes it; cancel just clears the
        // flag.
        if (phase == PointerPhase::up && !sheet_.contains(local) && nowMs - openedAtMs_ > sheetBackdropGuardMs) {
          requestClose(nowMs);
        }
        return;
      }
      if (dragging_) {
        dragging_ = false;
        // A pull of 90 closes; a pull of 60 springs back.
        if (pull_ > sheetDragCloseDistance) {
          requestClose(nowMs);
        } else {
          // Spring back from where it was let go.
          slide_.set(slide_.value(nowMs) + pull_);
          pull_ = 0;
          slide_.start(0, nowMs, theme::transitionMs(motion_), Easing::easeOut);
        }
        return;
      }
      // A release goes to whatever took the press, in the coordinates that press used.
      const bool onClose = frame_->closeButton().pressed();
      root_.pointer(phase, onClose ? local : toContent(p, nowMs));
      return;
    }
  }
}

void BottomSheet::wheel(Point p, double delta) {
  if (!body().contains({p.x, p.y})) return;
  scroll_ = std::clamp(scroll_ + delta, 0.0, std::max(0.0, contentHeight_ - body().height));
}

void BottomSheet::key(std::string_view key, bool shift, double nowMs) {
  eventMs_ = nowMs;
  if (key == "Escape") {
    // Escape always closes and is not passed on to the controls.
    requestClose(nowMs);
    return;
  }
  root_.key(key, shift);
}

void BottomSheet::requestClose(double nowMs) {
  if (leaving_) return;
  leaving_ = true;
  // Starts from the current offset, drag included, so a close during a drag continues from where
  // the sheet is.
  const double from = offset(nowMs);
  pull_ = 0;
  dragging_ = false;
  slide_.set(from);
  const double duration = theme::transitionMs(motion_);
  slide_.start(sheet_.height, nowMs, duration, Easing::easeIn);
  closeAtMs_ = nowMs + duration;
}

void BottomSheet::tick(double nowMs) {
  // Reports once, only after the slide-out time has passed.
  if (!leaving_ || closeReported_ || nowMs < closeAtMs_) return;
  closeReported_ = true;
  if (onClose_) onClose_();
}

}  // namespace nook::ui
