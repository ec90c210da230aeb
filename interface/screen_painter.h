// Draws what the root view shows around and over the room: the window background behind
// everything, and the boot screen (picture, dots, fade, failure panel) over it. It also answers
// presses and keys on the boot screen's button, against the layout it last drew.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "boot/root_view.h"
#include "platform/platform.h"
#include "render/screen_output.h"
#include "render/screen_record.h"
#include "room/room_runtime.h"
#include "ui/boot_screen.h"

namespace nook::ui {
class IconTextures;
class Painter;
class TextShaper;
}  // namespace nook::ui

namespace nook {

// The interface's layers: under the room (the page) and over it (bar, card, sheets).
using UnderLayer = std::function<void(ui::Painter&)>;
using OverLayer = std::function<void(ui::Painter&, ui::IconTextures&)>;
// Shows the room's picture, as last shown, again in these rectangles of the screen (GL pixels);
// false when it cannot.
using ShowPictureAgain = std::function<bool(std::span<const render::Viewport>)>;

class ScreenPainter {
 public:
  // `shownAtMs` is when the boot screen appeared, on the loop's clock. Whatever is painted is
  // noted in `screen`, which the room's renderer reads when it shows its picture;
  // `showPictureAgain` restores the picture under paint over it that is to be replaced.
  ScreenPainter(platform::Surface& surface, render::ScreenRecord& screen, double shownAtMs,
                ShowPictureAgain showPictureAgain, Reporter report);
  ~ScreenPainter();
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;

  // The failure panel's texts, in the user's language.
  void setBootTexts(ui::BootTexts texts) { bootScreen_.setTexts(std::move(texts)); }

  // Before the room: binds the surface's framebuffer, clears it to the window background (not
  // when the room's picture will cover it all) and paints the layer under the room.
  void paintBackground(const UnderLayer& under, bool pictureFillsWindow);
  // After the room: the layer over it, then the boot screen as the view's state says. On a
  // screen that keeps its frames, a layer that would paint what the screen still shows is not
  // painted again.
  void paintOverlay(const BootScreenState& boot, double nowMs, const OverLayer& over);

  // Whether the last layer over the room differed from the one before (a sheet sliding, a card
  // fading in, a hover): the interface is on the move.
  bool overlayChanged() const { return overlayChanged_; }

  // The text shaper of the interface, or none when no font could be loaded.
  const ui::TextShaper* shaper() const;

  // Whether input stops at the boot screen (its button is shown) instead of reaching the room.
  bool takesInput() const;
  std::optional<ui::BootAction> press(double x, double y) const;
  std::optional<ui::BootAction> key(const std::string& key);

 private:
  struct Ui;
  render::ScreenTarget screenTarget() const;
  // Notes the painter's rectangles in `into` (GL pixels of the screen).
  void notePainted(std::vector<render::Viewport>& into);

  platform::Surface& surface_;
  render::ScreenRecord& screen_;
  ShowPictureAgain showPictureAgain_;
  Reporter report_;
  ui::BootScreen bootScreen_;
  bool bootScreenShown_ = true;
  bool overlayChanged_ = true;
  // Text and 2D drawing; none when the fonts or the painter could not be set up (the room still
  // shows, without the interface).
  std::unique_ptr<Ui> ui_;
  void beginUi(std::function<void()> beforeDrawing = {});
};

}  // namespace nook
