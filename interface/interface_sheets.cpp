// The sheets of the bar: each is built from the current records when it opens, hands every
// choice to the keeper of the user's choices, and is shown the records again when they change
// elsewhere (a lamp double-tapped in the room, a reset, a share note). Opening and closing them
// from the bar, and the settings sheet's requests (tips, rating, sharing, pages), live here too.
#include <cmath>

#include "content/bundle_loader.h"
#include "interface/game_interface.h"
#include "interface/game_interface_parts.h"
#include "ui/sheets/advanced_sheet.h"
#include "ui/sheets/lights_sheet.h"
#include "ui/sheets/settings_sheet.h"
#include "ui/sheets/weather_details.h"
#include "ui/sheets/world_sheet.h"
#include "ui/theme.h"

namespace nook {
// The advanced sheet's records: the routines only in the cat's room.
ui::AdvancedSheetInputs GameInterface::advancedInputs(const Settings& s, const std::optional<WeatherState>& live,
                                                      const WorldDefinition* world, const RoomDefinition* room) const {
  // Left empty unless the open room has a cat, so the sheet offers no routines elsewhere.
  ui::AdvancedSheetInputs inputs;
  if (view_.room() && view_.room()->hasCat())
    inputs.routines.assign(ui::catRoutineNames.begin(), ui::catRoutineNames.end());
  inputs.weather = ui::weatherInForce(s.custom, s.weather, live, world);
  inputs.optics = ui::Optics{s.fov, s.turn, s.smooth, s.centred};
  // 60 is used when the current room is not found in the content.
  inputs.defaultFov = room ? room->camera.fov : 60;
  return inputs;
}

// The settings sheet's records: the window switches only where the host offers them.
ui::SettingsSheetInputs GameInterface::settingsInputs(const Settings& s, const RoomDefinition* room) {
  // An empty store link is passed as false, so the rating entry is offered only when there is a
  // link to open; no share note becomes an empty string.
  ui::SettingsSheetInputs inputs{s.music, !records_->storeLink.empty(), shareNote_.value_or("")};
  inputs.optics = ui::Optics{s.fov, s.turn, s.smooth, s.centred};
  inputs.defaultFov = room ? room->camera.fov : 60;
  inputs.canKeepOnTop = host_.canKeepOnTop();
  inputs.onTop = s.onTop;
  inputs.canAutostart = host_.canAutostart();
  inputs.autostart = s.autostart;
  inputs.sky = skyInputs();
  inputs.batterySaver = s.batterySaver;
  return inputs;
}

// Returns null for an unknown id, or for "lights" when the current room is missing; openSheetNow
// then opens nothing. It dereferences current() and content without checks, so callers must test
// both first.
std::unique_ptr<ui::Widget> GameInterface::makeSheet(const std::string& id) {
  const Records& r = *records_;
  const Settings& s = *choices_->current();
  const WorldDefinition* world = r.content->world ? &*r.content->world : nullptr;
  const RoomDefinition* room = findIn(r.content->rooms, choices_->roomId());
  if (id == "lights" && room)
    return std::make_unique<ui::LightsSheet>(
        ui::lightsInputs(*room, [&](std::string_view light) { return lightOn(s, choices_->roomId(), light); }),
        *choices_, r.texts);
  if (id == "world")
    return std::make_unique<ui::WorldSheet>(ui::worldInputs(world, s.time, s.season, s.weather), *choices_, r.texts);
  if (id == "settings") {
    // The interface itself answers the settings sheet's requests (restartTips, rate, openPage,
    // share) through its SettingsRequests base.
    ui::SettingsRequests& requests = *this;
    return std::make_unique<ui::SettingsSheet>(settingsInputs(s, room), *choices_, requests, r.texts);
  }
  if (id == "advanced")
    return std::make_unique<ui::AdvancedSheet>(advancedInputs(s, r.liveWeather, world, room), *choices_, r.texts);
  // Before the first refresh there is no record, so an empty card is shown.
  if (id == "info") return std::make_unique<ui::InfoCard>(r.info.value_or(ui::InfoCardData{}));
  return nullptr;
}

void GameInterface::openSheetNow(const std::string& id) {
  Records& r = *records_;
  Widgets& w = *widgets_;
  if (!choices_->current() || !r.content) return;
  std::unique_ptr<ui::Widget> content = makeSheet(id);
  if (!content) return;
  // Only "info" reaches the last branch, since makeSheet returned null for any id not listed.
  std::string_view titleKey = id == "lights"     ? ui::LightsSheet::titleKey
                              : id == "world"    ? ui::WorldSheet::titleKey
                              : id == "settings" ? ui::SettingsSheet::titleKey
                              : id == "advanced" ? ui::AdvancedSheet::titleKey
                                                 : std::string_view("ui.info");
  // The sheet takes ownership of content, so this raw pointer stays valid only until the sheet is
  // reset.
  w.sheetContent = content.get();
  // The old sheet is destroyed before the new one is built, so two sheets never exist at once.
  w.sheet.reset();
  // The close callback only sets a flag: frame() calls closeSheet after tick returns, so the sheet
  // is not destroyed from inside its own tick.
  w.sheet.emplace(
      r.texts.t(std::string(titleKey)), std::move(content), [this] { widgets_->sheetClosed = true; }, loop_.now(),
      options_.motion, r.texts.t("ui.close"));
  openSheet_ = id;
  w.bar->setOpenSheet(openSheet_);
  // Laying out again gives the new sheet its viewport before it is first drawn.
  layoutWidgets();
}

// The casts below rely on openSheet_ naming the type that openSheetNow built for sheetContent; the
// two must change together.
void GameInterface::refreshSheetContent() {
  Records& r = *records_;
  Widgets& w = *widgets_;
  if (!openSheet_ || !w.sheetContent || !choices_->current() || !r.content) return;
  const Settings& s = *choices_->current();
  const LoadedContent& content = *r.content;
  const WorldDefinition* world = content.world ? &*content.world : nullptr;
  const RoomDefinition* room = findIn(content.rooms, choices_->roomId());
  if (*openSheet_ == "lights" && room) {
    static_cast<ui::LightsSheet*>(w.sheetContent)->update(ui::lightsInputs(*room, [&](std::string_view light) {
      return lightOn(s, choices_->roomId(), light);
    }));
  } else if (*openSheet_ == "world") {
    static_cast<ui::WorldSheet*>(w.sheetContent)->update(ui::worldInputs(world, s.time, s.season, s.weather));
  } else if (*openSheet_ == "settings") {
    static_cast<ui::SettingsSheet*>(w.sheetContent)->update(settingsInputs(s, room));
  } else if (*openSheet_ == "advanced") {
    ui::AdvancedSheetInputs inputs = advancedInputs(s, r.liveWeather, world, room);
    static_cast<ui::AdvancedSheet*>(w.sheetContent)->update(inputs);
  } else if (*openSheet_ == "info" && r.info) {
    static_cast<ui::InfoCard*>(w.sheetContent)->update(*r.info);
  }
  // New inputs can change the content's size, so the sheet is measured again.
  layoutWidgets();
}

// The sky choice with both places named: the room's by its world, the user's by the city of the
// device's time zone in the current language.
ui::SkyInputs GameInterface::skyInputs() const {
  const Records& r = *records_;
  ui::SkyInputs inputs;
  // Without settings the choice keeps its default.
  if (const Settings* settings = choices_->current()) inputs.choice = settings->sky;
  if (r.content && r.content->world) inputs.roomPlace = r.content->world->location.name;
  const OwnPlace& own = choices_->own();
  // The user's place is named only when their own location is known.
  if (own.location) inputs.ownPlace = zonePlaceName(own.zone, r.texts.currentLocale());
  return inputs;
}

// [SECTION] Opening and closing from the bar

void GameInterface::toggleSheet(const std::string& id) {
  if (Room* open = room()) open->unfocus();
  // Pressing the open sheet's button only asks it to close with its animation; the real close
  // comes later through sheetClosed. Another sheet's button replaces the open sheet at once.
  if (openSheet_ == id) {
    if (widgets_->sheet) widgets_->sheet->requestClose(loop_.now());
    return;
  }
  openSheetNow(id);
}

void GameInterface::closeSheet() {
  widgets_->sheet.reset();
  // Resetting the sheet destroyed its content, so the pointer is cleared to keep
  // refreshSheetContent from using it.
  widgets_->sheetContent = nullptr;
  openSheet_.reset();
  widgets_->bar->setOpenSheet(std::nullopt);
}

// [SECTION] The settings sheet's requests

void GameInterface::restartTips() {
  records_->tips.restart(host_.storage(), loop_.now());
  // Closing the sheet lets the restarted tips show, since frame() hides the tip card while a sheet
  // is open.
  if (widgets_->sheet) widgets_->sheet->requestClose(loop_.now());
}

void GameInterface::rate() { host_.openUrl(records_->storeLink); }

void GameInterface::openPage(std::string_view page) {
  // Any page other than "support" or "privacy" opens the legal page.
  const char* path = page == "support" ? "/support/" : page == "privacy" ? "/privacy/" : "/legal/";
  host_.openUrl(options_.siteUrl + path);
}

void GameInterface::share() {
  Records& r = *records_;
  std::string text = r.texts.t("settings.shareText", {{"url", options_.siteUrl + "/"}});
  std::string result = host_.share(text);
  // Only "shared" clears the note; any other result string is shown as the note.
  setShareNote(result == "shared" ? std::nullopt : std::optional<std::string>(result));
}

void GameInterface::setShareNote(std::optional<std::string> note) {
  shareNote_ = std::move(note);
  widgets_->refreshSheet = true;
  // The earlier timer is cleared first so it cannot erase a newer note; a note then disappears
  // after shareNoteMs, and each change marks the open sheet for a refresh.
  loop_.clearTimeout(shareTimer_);
  shareTimer_ = 0;
  if (!shareNote_) return;
  shareTimer_ = loop_.setTimeout(shareNoteMs, [this] {
    shareTimer_ = 0;
    shareNote_.reset();
    widgets_->refreshSheet = true;
  });
}

}  // namespace nook
