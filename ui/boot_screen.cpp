/*
 * Lays out, draws and takes input for the boot screen, with the owner passing in every time value.
 * Three flags drive it: failed_ and reload_ choose what fills the row under the picture (dots,
 * failure panel or lone button), and fadeStartMs_ controls opacity and removal. draw() takes the
 * elapsed time since shownAtMs_, derives the picture's animation frame, and re-uploads the picture
 * only when that frame changes. It then calls arrange() and paints everything inside one opacity
 * layer. arrange() keeps its result in layout_, and hit() and key() read that stored layout, so
 * input is checked against the last arranged positions.
 */
#include "ui/boot_screen.h"

#include <algorithm>
#include <cmath>

#include "ui/boot_colours.h"
#include "ui/page_pattern.h"
#include "ui/texture.h"

namespace nook::ui {

namespace {

// The picture takes 64 percent of the viewport width, up to 288: a 320-wide viewport gives 204.8,
// and a 600-wide one is capped at 288.
constexpr double pictureMaxWidth = 288;
constexpr double pictureViewportShare = 0.64;
constexpr double dotStepMs = 400;  // between the dots

constexpr TextStyle buttonText{16, FontWeight::semibold, false};
constexpr TextStyle statusStyle{16, FontWeight::regular, false};
constexpr double buttonPaddingX = 24;
constexpr double buttonPaddingY = 10;
constexpr double buttonRadius = 8;
constexpr double panelPaddingX = 20;
constexpr double panelPaddingY = 16;
constexpr double panelGap = 12;
constexpr double panelRadius = 12;

// Rounds to whole device pixels; for example 10.3 at scale 2 becomes round(20.6) / 2 = 10.5.
double snap(double v, double scale) { return std::round(v * scale) / scale; }

Size buttonSize(const TextShaper& shaper, const std::string& label) {
  return {shaper.measure(label, buttonText) + 2 * buttonPaddingX, shaper.lineHeight(buttonText) + 2 * buttonPaddingY};
}

}  // namespace

bool bootDotLit(int index, double ms, Motion motion) {
  if (motion == Motion::reduced) return false;
  // Dot `index` runs 400 ms per index behind dot 0, and the fix-up below keeps the phase in [0,
  // 1200). At ms 100, dot 2 gives 100 - 800 = -700, which becomes 500, so it is not lit; at ms
  // 500, dot 1 has phase 100 and is lit.
  double phase = std::fmod(ms - index * dotStepMs, bootDotCycleMs);
  if (phase < 0) phase += bootDotCycleMs;
  return phase < dotStepMs;
}

// Created on the first draw. `frame` is declared before `picture`, so the picture is drawn from
// the default first pose, and draw()'s equality test against `frame` then matches what was
// uploaded.
struct BootScreen::Gpu {
  Texture background{pagePattern(), TextureWrap::repeat};
  BootPictureFrame frame;
  Texture picture{drawBootPicture(frame)};
};

BootScreen::BootScreen(double shownAtMs, Motion motion, BootTexts texts)
    : shownAtMs_(shownAtMs), motion_(motion), texts_(std::move(texts)) {}

BootScreen::~BootScreen() = default;

void BootScreen::setFailed(bool failed) {
  failed_ = failed;
  // The focus ring is cleared only when failure ends, so a later failure starts without it.
  if (!failed) focusVisible_ = false;
}

void BootScreen::showReload() { reload_ = true; }

bool BootScreen::checkWatchdog(double nowMs, bool gameViewMounted) {
  // Fires once: not after reload already shows, not once the game view is mounted, and not after
  // the fade has begun. reload_ then stays set.
  if (!reload_ && !gameViewMounted && !fadeStartMs_ && nowMs - shownAtMs_ >= bootWatchdogMs) showReload();
  return reload_;
}

void BootScreen::startFade(double nowMs) {
  // Only the first call counts, so opacity and gone() both measure from one start.
  if (!fadeStartMs_) fadeStartMs_ = nowMs;
}

double BootScreen::opacity(double nowMs) const {
  if (!fadeStartMs_) return 1;
  // With reduced motion the screen vanishes at once, but gone() still waits the full 500 ms.
  if (motion_ == Motion::reduced) return 0;
  return std::clamp(1 - (nowMs - *fadeStartMs_) / bootFadeMs, 0.0, 1.0);
}

bool BootScreen::gone(double nowMs) const { return fadeStartMs_ && nowMs - *fadeStartMs_ >= bootFadeMs; }

bool BootScreen::takesPointer() const { return failed_ || reload_; }

const BootLayout& BootScreen::arrange(const TextShaper& shaper, Size viewport, double deviceScale) {
  BootLayout out;
  const double pictureWidth = snap(std::min(viewport.width * pictureViewportShare, pictureMaxWidth), deviceScale);
  // Keeps the art's 42:30 shape; a width of 288 gives 205.71, which snaps to 206 at scale 1.
  const double pictureHeight = snap(pictureWidth * bootPictureHeight / bootPictureWidth, deviceScale);

  // The grid's second row: the dots, the failure panel or the reload button.
  Size second{3 * bootDotSize + 2 * bootDotSize, bootDotSize};
  // Status and button stay zero-sized unless a failure or reload is shown; the default second row
  // is wide enough for three dots with gaps.
  Size status;
  Size button;
  if (failed_) {
    // A long translation wraps rather than running off a narrow window.
    const double maxText = std::max(1.0, std::min(viewport.width - 2 * panelPaddingX - 32, 480.0));
    out.statusLines = shaper.wrap(texts_.failed, statusStyle, maxText);
    out.statusLineHeight = shaper.lineHeight(statusStyle);
    for (const std::string& line : out.statusLines)
      status.width = std::max(status.width, shaper.measure(line, statusStyle));
    status.height = out.statusLineHeight * static_cast<double>(out.statusLines.size());
    button = buttonSize(shaper, texts_.retry);
    second = {std::max(status.width, button.width) + 2 * panelPaddingX,
              status.height + panelGap + button.height + 2 * panelPaddingY};
  } else if (reload_) {
    button = buttonSize(shaper, texts_.reload);
    second = button;
  }

  const double total = pictureHeight + bootGridGap + second.height;
  // Centres the picture, the gap and the second row together vertically.
  const double top = snap((viewport.height - total) / 2, deviceScale);
  const double centreX = viewport.width / 2;
  out.picture = {snap(centreX - pictureWidth / 2, deviceScale), top, pictureWidth, pictureHeight};
  const Rect secondRect{snap(centreX - second.width / 2, deviceScale), top + pictureHeight + bootGridGap, second.width,
                        second.height};

  out.dotsShown = !failed_ && !reload_;
  for (int i = 0; i < 3; ++i) {
    // Dots sit 16 apart (an 8-pixel dot plus an 8-pixel gap), so at 0, 16 and 32 they fill the
    // 40-wide row exactly.
    out.dots[i] = {secondRect.x + i * 2 * bootDotSize, secondRect.y, bootDotSize, bootDotSize};
  }
  if (failed_) {
    out.panel = secondRect;
    out.statusText = {secondRect.x + panelPaddingX, secondRect.y + panelPaddingY};
    // The retry button is centred on its own width and placed below the wrapped text with a
    // 12-pixel gap.
    out.button = Rect{snap(centreX - button.width / 2, deviceScale), out.statusText.y + status.height + panelGap,
                      button.width, button.height};
    out.buttonAction = BootAction::retry;
  } else if (reload_) {
    out.button = secondRect;
    out.buttonAction = BootAction::reload;
  }
  // Stored so hit() and key() test against the layout that was last drawn.
  layout_ = out;
  return layout_;
}

void BootScreen::drawButton(Painter& painter, const Rect& rect, const std::string& label) const {
  if (focusVisible_) {
    // The ring is offset 4 pixels out with its radius grown by 4, so it stays concentric with the
    // button's rounded corners.
    painter.box(rect.outset(4), {Colour::hex(0, 0), Colour::hex(boot::panelText), 2, buttonRadius + 4});
  }
  painter.box(rect, {Colour::hex(boot::accent), {}, 0, buttonRadius});
  const double width = painter.shaper().measure(label, buttonText);
  painter.textLine(label, buttonText, {rect.x + (rect.width - width) / 2, rect.y + buttonPaddingY},
                   Colour::hex(boot::background));
}

void BootScreen::draw(Painter& painter, Size viewport, double nowMs) {
  if (gone(nowMs)) return;
  if (!gpu_) gpu_ = std::make_unique<Gpu>();
  const double elapsedMs = nowMs - shownAtMs_;
  const BootPictureFrame frame = bootPictureFrame(elapsedMs, motion_);
  // Redraws and re-uploads the picture only when the frame differs, which happens only at step
  // boundaries.
  if (!(frame == gpu_->frame)) {
    gpu_->frame = frame;
    gpu_->picture.update(drawBootPicture(frame));
  }
  // Arranged on every draw so the layout follows viewport and state changes without a separate
  // call.
  const BootLayout& l = arrange(painter.shaper(), viewport, painter.deviceScale());

  painter.pushOpacity(opacity(nowMs));
  painter.tiled(gpu_->background, {0, 0, viewport.width, viewport.height}, {8, 8});
  painter.image(gpu_->picture, l.picture);
  if (l.dotsShown) {
    for (int i = 0; i < 3; ++i) {
      const bool lit = bootDotLit(i, elapsedMs, motion_);
      painter.box(l.dots[i], {Colour::hex(lit ? boot::accent : boot::line), {}, 0, bootDotSize / 2});
    }
  }
  if (l.panel) {
    painter.box(*l.panel, {Colour::hex(boot::dots), Colour::hex(boot::line), 1, panelRadius});
    for (std::size_t i = 0; i < l.statusLines.size(); ++i) {
      const double width = painter.shaper().measure(l.statusLines[i], statusStyle);
      const double y = l.statusText.y + static_cast<double>(i) * l.statusLineHeight;
      // Each wrapped line is centred on the panel on its own, so shorter lines do not sit flush
      // left.
      painter.textLine(l.statusLines[i], statusStyle, {snap(l.panel->centre().x - width / 2, painter.deviceScale()), y},
                       Colour::hex(boot::panelText));
    }
  }
  // Checks failed_ first, the same order arrange() uses, so the label matches the button's action.
  if (l.button) drawButton(painter, *l.button, failed_ ? texts_.retry : texts_.reload);
  painter.popOpacity();
}

std::optional<BootAction> BootScreen::hit(Point p) const {
  // Once fading starts, no press acts; the test uses the button's rounded outline, so its corners
  // do not count.
  if (!takesPointer() || !layout_.button || fadeStartMs_) return std::nullopt;
  if (!roundedRectContains(*layout_.button, buttonRadius, p)) return std::nullopt;
  return layout_.buttonAction;
}

std::optional<BootAction> BootScreen::key(std::string_view key) {
  if (!takesPointer() || !layout_.button || fadeStartMs_) return std::nullopt;
  if (key == "Tab") {
    focusVisible_ = true;
    return std::nullopt;
  }
  // Enter or Space acts only after Tab has made the focus ring visible.
  if ((key == "Enter" || key == " ") && focusVisible_) return layout_.buttonAction;
  return std::nullopt;
}

}  // namespace nook::ui
