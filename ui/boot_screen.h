// The boot screen: the first thing on screen, over everything, until the room's first frame has
// been drawn. It shows the pixel picture (boot_picture.h) above three accent dots lit in turn on
// a dotted background. When the game cannot start it shows the failure panel with a "Try again"
// button instead of the dots; when the game view never came up (the watchdog) it shows a
// "Reload" button. After the first frame it fades out in 0.5 s and is then gone.
//
// The owner feeds it time and input; it reads no clock. Layout is computed without GL
// (arrange), so hit tests and positions are testable; draw() needs the painter's GL context.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/boot_picture.h"
#include "ui/geometry.h"
#include "ui/motion.h"
#include "ui/painter.h"

namespace nook::ui {

enum class BootAction {
  retry,   // the owner calls setFailed(false) and starts a new boot attempt (number 0)
  reload,  // restart the front end
};

// The failure texts are the built-in ones, so they show even when no content could be read.
struct BootTexts {
  std::string failed = "The game could not start.";
  std::string retry = "Try again";
  std::string reload = "Reload";
};

struct BootLayout {
  Rect picture;  // the pixel picture, snapped to whole device pixels
  bool dotsShown = true;
  std::array<Rect, 3> dots{};
  std::optional<Rect> panel;             // the failure panel
  Point statusText;                      // top left of the panel's text block
  std::vector<std::string> statusLines;  // the failure text, wrapped to the window
  double statusLineHeight = 0;
  std::optional<Rect> button;  // "Try again" in the panel, or the watchdog's "Reload"
  std::optional<BootAction> buttonAction;
};

inline constexpr double bootFadeMs = 500;
inline constexpr double bootWatchdogMs = 30000;
inline constexpr double bootGridGap = 20;
inline constexpr double bootDotSize = 8;
inline constexpr double bootDotCycleMs = 1200;

// Whether dot 0, 1 or 2 is lit `ms` milliseconds after the screen appeared: each is lit for the
// first third of its own 1.2 s cycle, the dots starting 0.4 s apart. Reduced motion: none lit.
bool bootDotLit(int index, double ms, Motion motion);

class BootScreen {
 public:
  BootScreen(double shownAtMs, Motion motion, BootTexts texts = {});
  ~BootScreen();
  BootScreen(const BootScreen&) = delete;
  BootScreen& operator=(const BootScreen&) = delete;

  // The texts in the chosen language once the locale is known.
  void setTexts(BootTexts texts) { texts_ = std::move(texts); }
  // The failure panel with "Try again"; the dots hide. false returns to loading.
  void setFailed(bool failed);
  // The watchdog's variant: a lone "Reload" button; the dots hide.
  void showReload();
  // The watchdog: 30 s after the screen appeared, if the game view never came up and the screen
  // is still there, offer "Reload". Answers whether the button shows now.
  bool checkWatchdog(double nowMs, bool gameViewMounted);
  // Starts the 0.5 s fade; later calls keep the first start.
  void startFade(double nowMs);

  double opacity(double nowMs) const;
  // Fully faded: the owner drops the screen.
  bool gone(double nowMs) const;
  // Whether presses stop at the boot screen (only while a button is shown), else they pass through.
  bool takesPointer() const;

  // Computes the layout for a viewport (logical pixels); draw() does this itself.
  const BootLayout& arrange(const TextShaper& shaper, Size viewport, double deviceScale = 1);
  const BootLayout& layout() const { return layout_; }

  void draw(Painter& painter, Size viewport, double nowMs);

  // A press at a logical position, against the last layout.
  std::optional<BootAction> hit(Point p) const;
  // Keyboard: Tab shows the focus ring on the button (the only control); Enter or Space then
  // activates it. Answers the action, if any.
  std::optional<BootAction> key(std::string_view key);

 private:
  struct Gpu;
  void drawButton(Painter& painter, const Rect& rect, const std::string& label) const;

  double shownAtMs_;
  Motion motion_;
  BootTexts texts_;
  bool failed_ = false;
  bool reload_ = false;
  std::optional<double> fadeStartMs_;
  bool focusVisible_ = false;
  BootLayout layout_;
  std::unique_ptr<Gpu> gpu_;
};

}  // namespace nook::ui
