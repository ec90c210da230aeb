// The interface on screen: layout, the bar, input routing, the tip card and painting.
#include <algorithm>

#include "content/bundle_loader.h"
#include "interface/game_interface.h"
#include "interface/game_interface_parts.h"
#include "ui/icon_textures.h"
#include "ui/painter.h"
#include "ui/theme.h"

namespace nook {

// [SECTION] Layout

CanvasRect GameInterface::placeCanvas(platform::Size window, bool landscape) {
  const bool leftLandscape = landscape_ && !landscape;
  const bool changed = landscape != landscape_;
  window_ = {static_cast<double>(window.width), static_cast<double>(window.height)};
  landscape_ = landscape;
  if (changed) rebuildBar();
  // Back in portrait the card shows under the bar again, so its sheet has nothing to add.
  if (leftLandscape && openSheet_ == "info" && widgets_->sheet) widgets_->sheet->requestClose(loop_.now());
  layoutWidgets();
  return CanvasRect{layout_.canvas.x, layout_.canvas.y, layout_.canvas.width, layout_.canvas.height};
}

void GameInterface::layoutWidgets() {
  ui::LayoutContext context{shaper_, ui::theme::smallText(window_.height), ui::theme::bodyText(window_.height)};
  double cardHeight = 0;
  if (!landscape_ && records_->info) {
    double width = std::max(0.0, window_.width - 2 * cardGap);
    cardHeight = widgets_->card.measure(context, width).height;
  }
  layout_ = screenLayout({window_, landscape_, cardHeight});
  widgets_->barRoot->layout(context, layout_.bar);
  if (!layout_.card.empty()) widgets_->card.arrange(context, layout_.card);
  if (widgets_->sheet) widgets_->sheet->layout(context, ui::SheetViewport{window_, 0, 0, landscape_});
  if (widgets_->tipRoot) {
    double width = std::min(ui::theme::mediumWidth, std::max(0.0, layout_.stage.width - 2 * cardGap));
    double height = widgets_->tip->measure(context, width).height;
    widgets_->tipRoot->layout(context, ui::TipCard::placeOnStage(layout_.stage, height));
  }
}

void GameInterface::rebuildBar() {
  ui::Localisation& texts = records_->texts;
  std::vector<ui::ToolSpec> tools;
  auto sheetTool = [this, &texts](const char* id, const char* icon, int group) {
    return ui::ToolSpec{id, icon, texts.t(std::string("ui.") + id), group,
                        [this, id = std::string(id)] { toggleSheet(id); }};
  };
  const RoomDefinition* room = records_->content ? findIn(records_->content->rooms, choices_->roomId()) : nullptr;
  if (room && !room->lights.empty()) tools.push_back(sheetTool("lights", "bulb", 0));
  if (landscape_) tools.push_back(sheetTool("info", "info", 0));
  if (options_.automation) tools.push_back(sheetTool("advanced", "wand", 0));
  tools.push_back(ui::ToolSpec{"home", "home", texts.t("ui.home"), 1, [this] {
                                 Room* open = this->room();
                                 if (!open) return;
                                 open->unfocus();
                                 open->walkHome();
                               }});
  tools.push_back(sheetTool("world", "sun", 1));
  tools.push_back(sheetTool("settings", "sliders", 1));
  auto bar = std::make_unique<ui::ToolBar>(std::move(tools));
  widgets_->bar = bar.get();
  widgets_->barRoot = std::make_unique<ui::WidgetRoot>(std::move(bar));
  widgets_->bar->setOpenSheet(openSheet_);
  widgets_->bar->button("home")->enabled = !atHome_;
  layoutWidgets();
}

// [SECTION] Frames

void GameInterface::frame(double nowMs) {
  Records& r = *records_;
  Widgets& w = *widgets_;
  if (ready() && nowMs - r.troubleCheckedMs >= troubleCheckMs) {
    r.troubleCheckedMs = nowMs;
    noteStorageTrouble(r.notices, host_.storage().trouble());
  }
  // A storage notice takes the tip card's place until it is dismissed; the tips wait meanwhile.
  std::optional<std::string> notice;
  if (!r.notices.waiting.empty()) notice = r.notices.waiting.front();
  if (ready()) r.tips.update(host_.storage(), nowMs, openSheet_.has_value() || notice);
  const std::optional<std::string> card = notice ? notice : r.tips.current();
  if (card != w.tipId) {
    w.tipId = card;
    w.tipRoot.reset();
    w.tip = nullptr;
    if (notice) {
      auto tip = std::make_unique<ui::TipCard>(
          r.texts.t(*notice), r.texts.t("store.ok"),
          [this] { records_->notices.waiting.erase(records_->notices.waiting.begin()); }, nowMs, options_.motion);
      w.tip = tip.get();
      w.tipRoot = std::make_unique<ui::WidgetRoot>(std::move(tip));
      layoutWidgets();
    } else if (w.tipId) {
      auto tip = std::make_unique<ui::TipCard>(
          r.texts.t(tipTextKey(*w.tipId, options_.pointer)), r.texts.t("tips.gotIt"),
          [this] { records_->tips.dismiss(host_.storage(), loop_.now()); }, nowMs, options_.motion);
      w.tip = tip.get();
      w.tipRoot = std::make_unique<ui::WidgetRoot>(std::move(tip));
      layoutWidgets();
    }
  }
  w.tipShown = ready() && w.tipId && !openSheet_;
  // The home button is disabled while the viewer rests at home.
  if (RoomRuntime* room = ready() ? view_.room() : nullptr; room && room->atHome() != atHome_) {
    atHome_ = room->atHome();
    w.bar->button("home")->enabled = !atHome_;
  }
  if (w.sheet) {
    w.sheet->tick(nowMs);
    if (w.sheetClosed) {
      w.sheetClosed = false;
      closeSheet();
    }
  }
  if (w.refreshSheet) {
    w.refreshSheet = false;
    refreshSheetContent();
  }
}

// [SECTION] Input

bool GameInterface::input(const platform::Event& event, double nowMs) {
  Records& r = *records_;
  Widgets& w = *widgets_;
  if (const auto* visibility = std::get_if<platform::VisibilityEvent>(&event)) {
    visible_ = visibility->visible;
    r.music.setVisible(visibility->visible);
    return false;
  }
  // A press on the boot screen unlocks sound as well as one on the room.
  r.music.hear(event);
  if (const auto* fullscreen = std::get_if<platform::FullscreenEvent>(&event)) {
    choices_->windowFullscreen(fullscreen->on);
    return true;
  }
  if (!ready()) return false;
  if (const auto* pointer = std::get_if<platform::PointerEvent>(&event)) {
    ui::Point p{pointer->x, pointer->y};
    auto phase = static_cast<ui::PointerPhase>(pointer->phase);
    // A press and everything that follows it belong to where it began. While a sheet is open
    // it takes every press but those on bar buttons that show beside it: another sheet's
    // button opens that sheet instead.
    if (w.sheet) {
      if (pointer->phase == platform::PointerPhase::down)
        w.pointerOnInterface = !w.sheet->sheet().contains(p) && w.barRoot->pointer(phase, p);
      else if (w.pointerOnInterface)
        w.barRoot->pointer(phase, p);
      if (!w.pointerOnInterface) w.sheet->pointer(phase, p, nowMs);
      if (phase == ui::PointerPhase::up || phase == ui::PointerPhase::cancel) w.pointerOnInterface = false;
      return true;
    }
    if (pointer->phase == platform::PointerPhase::down) {
      w.pointerOnInterface = (w.tipShown && w.tipRoot && w.tipRoot->pointer(phase, p)) || w.barRoot->pointer(phase, p);
      return w.pointerOnInterface;
    }
    if (!w.pointerOnInterface) return false;
    if (w.tipShown && w.tipRoot) w.tipRoot->pointer(phase, p);
    w.barRoot->pointer(phase, p);
    if (phase == ui::PointerPhase::up || phase == ui::PointerPhase::cancel) w.pointerOnInterface = false;
    return true;
  }
  if (const auto* wheel = std::get_if<platform::WheelEvent>(&event)) {
    if (!w.sheet) return false;
    w.sheet->wheel({wheel->x, wheel->y}, wheel->delta);
    return true;
  }
  if (const auto* key = std::get_if<platform::KeyEvent>(&event)) {
    // Full screen on and off, as in other programs; the window reports the change back.
    if (key->key == "F11" && host_.canFullscreen()) {
      host_.toggleFullscreen();
      return true;
    }
    if (w.sheet) {
      w.sheet->key(key->key, key->shift, nowMs);
      return true;
    }
    // Tab walks the bar's buttons; once a button holds visible focus, Enter and Space press it.
    if (key->key == "Tab") return w.barRoot->key(key->key, key->shift);
    if (w.barRoot->focusVisible() && w.barRoot->focused()) return w.barRoot->key(key->key, key->shift);
    return false;
  }
  return false;
}

// [SECTION] Painting

void GameInterface::paintUnder(ui::Painter& painter) {
  if (!ready()) return;
  if (!dots_) dots_ = std::make_unique<Dots>();
  // Only around the picture: the room draws over everything inside it, and filling the whole
  // window costs as much as the picture itself on a software renderer.
  const ui::Rect& c = layout_.canvas;
  const ui::Rect strips[] = {{0, 0, window_.width, c.y},
                             {0, c.bottom(), window_.width, window_.height - c.bottom()},
                             {0, c.y, c.x, c.height},
                             {c.right(), c.y, window_.width - c.right(), c.height}};
  for (const ui::Rect& strip : strips)
    if (!strip.empty()) painter.tiled(dots_->texture, strip, {ui::pagePatternTile, ui::pagePatternTile});
  if (!layout_.edge.empty()) painter.box(layout_.edge, ui::BoxStyle{ui::theme::line});
}

void GameInterface::paintOver(ui::Painter& painter, ui::IconTextures& icons, double nowMs) {
  Widgets& w = *widgets_;
  const double body = ui::theme::bodyText(window_.height);
  if (!view_.said().empty()) {
    ui::SpeechLineLayout speech = ui::layoutSpeechLine(shaper_, layout_.stage, view_.said(), body);
    ui::drawSpeechLine(painter, speech, body);
  }
  if (!ready()) return;
  if (w.tipShown && w.tipRoot) w.tipRoot->draw(painter, icons, nowMs);
  w.barRoot->draw(painter, icons, nowMs);
  if (!layout_.card.empty() && records_->info) {
    ui::DrawContext context{painter, icons, nowMs, nullptr};
    w.card.draw(context);
  }
  if (w.sheet) w.sheet->draw(painter, icons, nowMs);
}

}  // namespace nook
