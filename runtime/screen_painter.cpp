/*
 * Paints the window background and the boot-screen overlay with OpenGL on the surface's screen
 * framebuffer, and routes presses and keys to the boot screen. The main loop calls paintBackground
 * before the room's frame and paintOverlay after it. paintOverlay records whether the boot screen
 * is shown, and takesInput, press and key then consult that. The text shaper and 2D painter are
 * built on the first shown overlay; a failure building or drawing them is reported once and stops
 * overlay drawing for good.
 */
#include "runtime/screen_painter.h"

#include <epoxy/gl.h>

#include "ui/painter.h"
#include "ui/text_shaper.h"

namespace nook {

struct ScreenPainter::Ui {
  ui::TextShaper shaper;
  ui::Painter painter{shaper};
};

ScreenPainter::ScreenPainter(platform::Surface& surface, double shownAtMs, Reporter report)
    : surface_(surface), report_(std::move(report)), bootScreen_(shownAtMs, ui::Motion::full) {}

ScreenPainter::~ScreenPainter() = default;

void ScreenPainter::bindScreen() {
  platform::Size pixels = surface_.pixelSize();
  glBindFramebuffer(GL_FRAMEBUFFER, surface_.screenFramebuffer());
  glViewport(0, 0, pixels.width, pixels.height);
}

void ScreenPainter::paintBackground() {
  bindScreen();
  platform::Colour colour = surface_.background();
  // Colour channels run from 0 to 255 and are scaled to 0 to 1; the clear is always opaque.
  glClearColor(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ScreenPainter::paintOverlay(const BootScreenState& boot, double nowMs) {
  // A failure after the boot screen went shows the same panel again over the page.
  bootScreenShown_ = boot.present || boot.failurePanelInPage;
  if (!bootScreenShown_) return;
  bootScreen_.setFailed(boot.failed || boot.failurePanelInPage);
  // A fade starts only on the boot screen itself, never on the failure panel shown over the page.
  if (boot.fadeStartMs && !boot.failurePanelInPage) bootScreen_.startFade(*boot.fadeStartMs);
  // The state updates above still run after a failure, so input handling keeps working even though
  // nothing is drawn.
  if (uiFailed_) return;
  try {
    if (!ui_) ui_ = std::make_unique<Ui>();
    platform::Size logical = surface_.logicalSize();
    platform::Size pixels = surface_.pixelSize();
    // Device pixels per logical pixel, for example 2000 over 1000 gives 2; a zero logical width
    // falls back to 1 instead of dividing by zero.
    double scale = logical.width > 0 ? static_cast<double>(pixels.width) / logical.width : 1;
    ui::Size viewport{static_cast<double>(logical.width), static_cast<double>(logical.height)};
    bindScreen();
    ui_->painter.begin(viewport, scale);
    bootScreen_.draw(ui_->painter, viewport, nowMs);
    ui_->painter.end();
  } catch (const std::exception& error) {
    // Without text the window still shows its background; the boot goes on underneath.
    uiFailed_ = true;
    ui_.reset();
    report_(error.what());
  }
}

bool ScreenPainter::takesInput() const { return bootScreenShown_ && bootScreen_.takesPointer(); }

std::optional<ui::BootAction> ScreenPainter::press(double x, double y) const {
  // Uses the shown flag that the last paintOverlay set, but unlike key it does not check whether
  // the button takes the pointer.
  if (!bootScreenShown_) return std::nullopt;
  return bootScreen_.hit(ui::Point{x, y});
}

std::optional<ui::BootAction> ScreenPainter::key(const std::string& key) {
  if (!takesInput()) return std::nullopt;
  return bootScreen_.key(key);
}

}  // namespace nook
