// The sheets of the bar: each is built from the current records when it opens, writes every
// choice through the settings store, applies it to the room, and is shown the records again
// when they change elsewhere (a lamp clicked in the room, a reset, a share note). Opening and
// closing them from the bar, and the settings sheet's share note, live here too.
#include <cmath>

#include "content/bundle_loader.h"
#include "environment/time_stage.h"
#include "interface/game_interface.h"
#include "interface/game_interface_parts.h"
#include "interface/room_choices.h"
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
  ui::AdvancedSheetInputs inputs;
  if (view_.room() && view_.room()->hasCat())
    inputs.routines.assign(ui::catRoutineNames.begin(), ui::catRoutineNames.end());
  inputs.weather = ui::weatherInForce(s.custom, s.weather, live, world);
  inputs.optics = ui::Optics{s.fov, s.turn, s.smooth, s.centred};
  inputs.defaultFov = room ? room->camera.fov : 60;
  return inputs;
}

void GameInterface::openSheetNow(const std::string& id) {
  Records& r = *records_;
  Widgets& w = *widgets_;
  if (!r.settings || !r.content) return;
  const LoadedContent& content = *r.content;
  const WorldDefinition* world = content.world ? &*content.world : nullptr;
  const RoomDefinition* room = findIn(content.rooms, roomId_);
  SettingsStore& store = *r.settings;
  // The room the choice applies to is looked up when the choice is made: the sheet may outlive
  // the room it opened over.
  auto withRoom = [this](auto body) {
    if (RoomRuntime* room = view_.room()) body(*room);
  };

  std::unique_ptr<ui::Widget> content_;
  std::string titleKey;
  if (id == "lights" && room) {
    titleKey = ui::LightsSheet::titleKey;
    content_ = std::make_unique<ui::LightsSheet>(
        ui::lightsInputs(*room,
                         [&store, this](std::string_view light) { return lightOn(store.current(), roomId_, light); }),
        ui::LightsSheetEvents{[this, withRoom](const std::string& light) {
          std::optional<bool> on = records_->settings->toggleLight(roomId_, light);
          if (!on) return;
          withRoom([&](RoomRuntime& room) { room.room().setLight(light, *on); });
          widgets_->refreshSheet = true;
        }},
        r.texts);
  } else if (id == "world") {
    titleKey = ui::WorldSheet::titleKey;
    const Settings& s = store.current();
    content_ = std::make_unique<ui::WorldSheet>(
        ui::worldInputs(world, s.time, s.season, s.weather),
        ui::WorldSheetEvents{[this, withRoom](const std::string& time) {
                               records_->settings->setTime(time);
                               withRoom(
                                   [&](RoomRuntime& room) { room.setClock(presetClock(time, platform::epochMs())); });
                             },
                             [this, withRoom](const std::string& season) {
                               records_->settings->setSeason(season);
                               withRoom([&](RoomRuntime& room) { room.room().setSeason(seasonPin(season)); });
                             },
                             [this, withRoom](const std::string& preset) {
                               records_->settings->setWeather(preset);
                               withRoom([&](RoomRuntime& room) { room.room().setWeather(weatherChoice(preset)); });
                             }},
        r.texts);
  } else if (id == "settings") {
    titleKey = ui::SettingsSheet::titleKey;
    content_ = std::make_unique<ui::SettingsSheet>(
        ui::SettingsSheetInputs{store.current().music, !r.storeLink.empty(), shareNote_.value_or(""), skyInputs()},
        ui::SettingsSheetEvents{[this](double volume) {
                                  records_->settings->setMusic(volume, VolumeChange::moving);
                                  records_->music.setVolume(records_->settings->current().music);
                                },
                                [this](double volume) {
                                  records_->settings->setMusic(volume, VolumeChange::released);
                                  records_->music.setVolume(records_->settings->current().music);
                                },
                                [this] {
                                  records_->tips.restart(host_.storage(), loop_.now());
                                  if (widgets_->sheet) widgets_->sheet->requestClose(loop_.now());
                                },
                                [this] { host_.openUrl(records_->storeLink); }, [this] { share(); },
                                [this](std::string_view page) {
                                  const char* path = page == "support"   ? "/support/"
                                                     : page == "privacy" ? "/privacy/"
                                                                         : "/legal/";
                                  host_.openUrl(options_.siteUrl + path);
                                },
                                [this, withRoom](const std::string& sky) {
                                  records_->settings->setSky(sky);
                                  // The time zone may have changed since the start.
                                  records_->own = ownPlace();
                                  withRoom([&](RoomRuntime& room) {
                                    room.room().setSkyPlace(skyPlace());
                                    room.setClock(presetClock(records_->settings->current().time, platform::epochMs()));
                                  });
                                  widgets_->refreshSheet = true;
                                  refreshInfo();
                                }},
        r.texts);
  } else if (id == "advanced") {
    titleKey = ui::AdvancedSheet::titleKey;
    const Settings& s = store.current();
    ui::AdvancedSheetInputs inputs = advancedInputs(s, r.liveWeather, world, room);
    content_ = std::make_unique<ui::AdvancedSheet>(
        inputs,
        ui::AdvancedSheetEvents{[withRoom](const std::string& routine) {
                                  withRoom([&](RoomRuntime& room) { room.room().request(routine); });
                                },
                                [this, withRoom](const WeatherPreset& weather) {
                                  records_->settings->setCustom(weather);
                                  withRoom([&](RoomRuntime& room) { room.room().setWeather(customWeather(weather)); });
                                },
                                [this, withRoom](const ui::OpticsChange& change) {
                                  SettingsStore& settings = *records_->settings;
                                  if (change.fov) settings.setFov(*change.fov);
                                  if (change.turn) settings.setTurn(*change.turn);
                                  if (change.smooth) settings.setSmooth(*change.smooth);
                                  if (change.centred) settings.setCentred(*change.centred);
                                  withRoom([&](RoomRuntime& room) {
                                    room.room().setOptics(viewSettings(settings.current()));
                                  });
                                },
                                [this] { reset(); }},
        r.texts);
  } else if (id == "info") {
    titleKey = "ui.info";
    content_ = std::make_unique<ui::InfoCard>(r.info.value_or(ui::InfoCardData{}));
  }
  if (!content_) return;

  w.sheetContent = content_.get();
  w.sheet.reset();
  w.sheet.emplace(
      r.texts.t(titleKey), std::move(content_), [this] { widgets_->sheetClosed = true; }, loop_.now(), options_.motion,
      r.texts.t("ui.close"));
  openSheet_ = id;
  w.bar->setOpenSheet(openSheet_);
  layoutWidgets();
}

void GameInterface::refreshSheetContent() {
  Records& r = *records_;
  Widgets& w = *widgets_;
  if (!openSheet_ || !w.sheetContent || !r.settings || !r.content) return;
  const Settings& s = r.settings->current();
  const LoadedContent& content = *r.content;
  const WorldDefinition* world = content.world ? &*content.world : nullptr;
  const RoomDefinition* room = findIn(content.rooms, roomId_);
  if (*openSheet_ == "lights" && room) {
    static_cast<ui::LightsSheet*>(w.sheetContent)->update(ui::lightsInputs(*room, [&](std::string_view light) {
      return lightOn(s, roomId_, light);
    }));
  } else if (*openSheet_ == "world") {
    static_cast<ui::WorldSheet*>(w.sheetContent)->update(ui::worldInputs(world, s.time, s.season, s.weather));
  } else if (*openSheet_ == "settings") {
    static_cast<ui::SettingsSheet*>(w.sheetContent)
        ->update(ui::SettingsSheetInputs{s.music, !r.storeLink.empty(), shareNote_.value_or(""), skyInputs()});
  } else if (*openSheet_ == "advanced") {
    ui::AdvancedSheetInputs inputs = advancedInputs(s, r.liveWeather, world, room);
    static_cast<ui::AdvancedSheet*>(w.sheetContent)->update(inputs);
  } else if (*openSheet_ == "info" && r.info) {
    static_cast<ui::InfoCard*>(w.sheetContent)->update(*r.info);
  }
  layoutWidgets();
}

// The sky choice with both places named: the room's by its world, the user's by the city of the
// device's time zone in the current language.
ui::SkyInputs GameInterface::skyInputs() const {
  const Records& r = *records_;
  ui::SkyInputs inputs;
  if (r.settings) inputs.choice = r.settings->current().sky;
  if (r.content && r.content->world) inputs.roomPlace = r.content->world->location.name;
  if (r.own.location) inputs.ownPlace = zonePlaceName(r.own.zone, r.texts.currentLocale());
  return inputs;
}

// [SECTION] Opening and closing from the bar

void GameInterface::toggleSheet(const std::string& id) {
  if (Room* open = room()) open->unfocus();
  if (openSheet_ == id) {
    if (widgets_->sheet) widgets_->sheet->requestClose(loop_.now());
    return;
  }
  openSheetNow(id);
}

void GameInterface::closeSheet() {
  widgets_->sheet.reset();
  widgets_->sheetContent = nullptr;
  openSheet_.reset();
  widgets_->bar->setOpenSheet(std::nullopt);
}

// [SECTION] Sharing

void GameInterface::share() {
  Records& r = *records_;
  std::string text = r.texts.t("settings.shareText", {{"url", options_.siteUrl + "/"}});
  std::string result = host_.share(text);
  setShareNote(result == "shared" ? std::nullopt : std::optional<std::string>(result));
}

void GameInterface::setShareNote(std::optional<std::string> note) {
  shareNote_ = std::move(note);
  widgets_->refreshSheet = true;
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
