// A modal bottom sheet: a full-window backdrop with the sheet aligned to the bottom centre. The
// sheet has a grip (a pill handle and the title) with a close button, and a body that scrolls.
//
// Behaviour, all driven by the owner's clock (nowMs arguments):
// - it slides up from below its own height in 0.3 s (ease-out) when opened;
// - a close request (close button, Escape, the backdrop, a long enough drag) slides it down in
//   0.3 s (ease-in) and reports `close` once, 300 ms later (at once with reduced motion); further
//   requests are ignored;
// - pressing the backdrop closes only when more than 320 ms have passed since opening, so the
//   press that opened the sheet cannot also close it;
// - pressing the grip and dragging pulls the sheet down (never up); releasing springs it back,
//   or closes when the pull was more than 80 pixels;
// - Tab and Shift+Tab cycle among the sheet's controls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/button.h"
#include "ui/transition.h"
#include "ui/widget.h"

namespace nook::ui {

struct SheetViewport {
  Size size;           // the window, logical pixels
  double safeTop = 0;  // safe-area insets
  double safeBottom = 0;
  bool landscape = false;
};

// The sheet's rectangle when fully open, for a content height: min(100%, 733.33) wide; at most
// 80 percent of the viewport high, or in landscape with a viewport at most 500 high, the full
// height less the top safe area and 24 pixels.
Rect sheetRect(const SheetViewport& viewport, double headerHeight, double contentHeight);

inline constexpr double sheetHeaderHeight = 56;
inline constexpr double sheetDragCloseDistance = 80;
inline constexpr double sheetBackdropGuardMs = 320;

class BottomSheet {
 public:
  // closeLabel is the close button's accessible name (the "ui.close" text).
  BottomSheet(std::string title, std::unique_ptr<Widget> content, std::function<void()> onClose, double openedAtMs,
              Motion motion, std::string closeLabel = "Close");

  void layout(const LayoutContext& context, const SheetViewport& viewport);
  void draw(Painter& painter, IconTextures& icons, double nowMs) const;

  // Every pointer event while the sheet is shown lands on it (it is modal). Wheel scrolls the body.
  void pointer(PointerPhase phase, Point p, double nowMs);
  void wheel(Point p, double delta);
  // Escape closes; Tab cycles; other keys go to the focused control.
  void key(std::string_view key, bool shift, double nowMs);
  // Reports `close` when the slide-out has finished; call once per frame. `close` is reported only
  // from here, never from inside an input call, so the owner may drop the sheet in the callback.
  void tick(double nowMs);

  void requestClose(double nowMs);
  bool leaving() const { return leaving_; }
  // How far the sheet is below its open place now (slide plus drag), logical pixels.
  double offset(double nowMs) const;
  const Rect& sheet() const { return sheet_; }
  Rect grip() const { return {sheet_.x, sheet_.y, sheet_.width, sheetHeaderHeight}; }
  Rect body() const;
  double scroll() const { return scroll_; }
  // A rectangle of the body's content where it shows with the sheet at rest (open, not
  // pulled), at the present scroll.
  Rect onScreen(const Rect& content) const { return content.translated(0, -scroll_); }
  WidgetRoot& controls() { return root_; }

 private:
  class Frame;

  std::unique_ptr<Widget> makeFrame(std::unique_ptr<Widget> content, std::string closeLabel);
  // A pointer position in the body's content coordinates (slide and scroll undone).
  Point toContent(Point p, double nowMs) const;

  std::string title_;
  std::function<void()> onClose_;
  Motion motion_;
  double openedAtMs_;
  double eventMs_ = 0;      // the instant of the input being handled (the close button reads it)
  Frame* frame_ = nullptr;  // owned by root_
  WidgetRoot root_;
  Rect sheet_;
  Rect viewport_;
  Transition slide_;
  bool leaving_ = false;
  double closeAtMs_ = 0;
  bool closeReported_ = false;
  bool dragging_ = false;
  double dragStartY_ = 0;
  double pull_ = 0;
  double scroll_ = 0;
  double contentHeight_ = 0;
  bool pressOnBackdrop_ = false;
  double textSize_ = 16;
};

}  // namespace nook::ui
