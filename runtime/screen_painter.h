// Draws what the root view shows around and over the room: the window background behind
// everything, and the boot screen (picture, dots, fade, failure panel) over it. It also answers
// presses and keys on the boot screen's button, against the layout it last drew.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "runtime/game_view.h"
#include "runtime/room_runtime.h"
#include "ui/boot_screen.h"

namespace nook {

class ScreenPainter {
 public:
  // `shownAtMs` is when the boot screen appeared, on the loop's clock.
  ScreenPainter(platform::Surface& surface, double shownAtMs, Reporter report);
  ~ScreenPainter();
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;

  // Before the room: binds the surface's framebuffer and clears it to the window background.
  void paintBackground();
  // After the room: the boot screen as the view's state says.
  void paintOverlay(const BootScreenState& boot, double nowMs);

  // Whether input stops at the boot screen (its button is shown) instead of reaching the room.
  bool takesInput() const;
  std::optional<ui::BootAction> press(double x, double y) const;
  std::optional<ui::BootAction> key(const std::string& key);

 private:
  struct Ui;
  void bindScreen();

  platform::Surface& surface_;
  Reporter report_;
  ui::BootScreen bootScreen_;
  bool bootScreenShown_ = true;
  std::unique_ptr<Ui> ui_;  // text and 2D drawing, made on the first overlay
  bool uiFailed_ = false;
};

}  // namespace nook
