#include "interface/screen_painter.h"

#include <cmath>

#include "render/interface_pass.h"
#include "render/screen_output.h"
#include "ui/icon_textures.h"
#include "ui/painter.h"
#include "ui/text_shaper.h"

namespace nook {

struct ScreenPainter::Ui {
  explicit Ui(const platform::Surface& surface)
      : painter(shaper, [this, &surface](const ui::DrawList& list) { pass.draw(list, surface.screenFramebuffer()); }) {}
  ui::TextShaper shaper;
  render::InterfacePass pass;
  ui::Painter painter;
  ui::IconTextures icons;
  // What the layer over the room last drew, while the screen may still show it.
  std::optional<ui::Painter::Drawing> over;
};

ScreenPainter::ScreenPainter(platform::Surface& surface, render::ScreenRecord& screen, double shownAtMs,
                             ShowPictureAgain showPictureAgain, Reporter report)
    : surface_(surface),
      screen_(screen),
      showPictureAgain_(std::move(showPictureAgain)),
      report_(std::move(report)),
      bootScreen_(shownAtMs, ui::Motion::full) {
  try {
    ui_ = std::make_unique<Ui>(surface_);
  } catch (const std::exception& error) {
    // Without text the window still shows its background and the room; the boot goes on.
    report_(error.what());
  }
}

const ui::TextShaper* ScreenPainter::shaper() const { return ui_ ? &ui_->shaper : nullptr; }

void ScreenPainter::beginUi(std::function<void()> beforeDrawing) {
  platform::Size logical = surface_.logicalSize();
  platform::Size pixels = surface_.pixelSize();
  double scale = logical.width > 0 ? static_cast<double>(pixels.width) / logical.width : 1;
  ui_->painter.begin(ui::Size{static_cast<double>(logical.width), static_cast<double>(logical.height)}, scale,
                     std::move(beforeDrawing));
}

ScreenPainter::~ScreenPainter() = default;

render::ScreenTarget ScreenPainter::screenTarget() const {
  const platform::Size pixels = surface_.pixelSize();
  return {surface_.screenFramebuffer(), pixels.width, pixels.height};
}

void ScreenPainter::paintBackground(const UnderLayer& under, bool pictureFillsWindow) {
  const platform::Size size = surface_.pixelSize();
  screen_.look(surface_.keepsLastFrame(), size.width, size.height);
  if (!pictureFillsWindow) {
    const platform::Colour colour = surface_.background();
    render::clearScreen(screenTarget(), {colour.red, colour.green, colour.blue});
    screen_.forget();
  }
  if (!ui_ || !under) return;
  beginUi();
  under(ui_->painter);
  ui_->painter.end();
  notePainted(screen_.drawnOver);
}

void ScreenPainter::notePainted(std::vector<render::Viewport>& into) {
  // Past this many rectangles the picture is shown whole again anyway.
  constexpr std::size_t mostRectangles = 64;
  const platform::Size size = surface_.pixelSize();
  const render::Viewport screen{0, 0, size.width, size.height};
  for (const ui::Rect& rect : ui_->painter.painted()) {
    // Device pixels from the top left, a pixel more on every side for the painter's edges.
    const int left = int(std::floor(rect.x)) - 1;
    const int right = int(std::ceil(rect.right())) + 1;
    const int top = int(std::floor(rect.y)) - 1;
    const int bottom = int(std::ceil(rect.bottom())) + 1;
    const render::Viewport area = render::clipped({left, size.height - bottom, right - left, bottom - top}, screen);
    if (area.empty()) continue;
    into.push_back(area);
    screen_.drew(area);
  }
  if (into.size() > mostRectangles) screen_.forget();
}

void ScreenPainter::paintOverlay(const BootScreenState& boot, double nowMs, const OverLayer& over) {
  // A failure after the boot screen went shows the same panel again over the page.
  bootScreenShown_ = boot.present || boot.failurePanelInPage;
  bootScreen_.setFailed(boot.failed || boot.failurePanelInPage);
  if (boot.fadeStartMs && !boot.failurePanelInPage) bootScreen_.startFade(*boot.fadeStartMs);
  if (!ui_) return;
  platform::Size logical = surface_.logicalSize();
  // The old paint goes before anything new is drawn, wherever it was: the picture under it is
  // shown again.
  beginUi([this] {
    if (screen_.paintedOver.empty()) return;
    for (const render::Viewport& area : screen_.paintedOver) screen_.drew(area);
    if (!(showPictureAgain_ && showPictureAgain_(screen_.paintedOver))) screen_.forget();
  });
  if (over) over(ui_->painter, ui_->icons);
  if (bootScreenShown_)
    bootScreen_.draw(ui_->painter, ui::Size{static_cast<double>(logical.width), static_cast<double>(logical.height)},
                     nowMs);
  // Painting a card again over itself would darken its shadow; when nothing showed the picture
  // over it since, the screen still shows exactly this.
  const bool repeats = ui_->painter.repeats(ui_->over);
  overlayChanged_ = !repeats;
  if (screen_.keepsFrames() && !screen_.paintSpoilt && repeats) return;
  ui_->painter.end();
  // Kept on every screen, to tell the interface on the move from a still one; a screen that
  // never keeps its frames paints every frame all the same.
  ui_->over = ui_->painter.drawing();
  screen_.paintedOver.clear();
  screen_.paintSpoilt = false;
  notePainted(screen_.paintedOver);
}

bool ScreenPainter::takesInput() const { return bootScreenShown_ && bootScreen_.takesPointer(); }

std::optional<ui::BootAction> ScreenPainter::press(double x, double y) const {
  if (!bootScreenShown_) return std::nullopt;
  return bootScreen_.hit(ui::Point{x, y});
}

std::optional<ui::BootAction> ScreenPainter::key(const std::string& key) {
  if (!takesInput()) return std::nullopt;
  return bootScreen_.key(key);
}

}  // namespace nook
