// The root view's hooks and the records behind them: what happens when a bundle starts, a room
// opens or an object is clicked, and the settings applied to the room (after reading, after a
// room is built, after a reset).
#include <ctime>

#include "content/bundle_loader.h"
#include "environment/time_stage.h"
#include "host/host.h"
#include "host/store_review.h"
#include "interface/game_interface.h"
#include "interface/game_interface_parts.h"
#include "interface/info_record.h"
#include "interface/room_choices.h"
#include "room/room_assembly.h"

namespace nook {

// [SECTION] Start step and rooms

std::string GameInterface::prepare(const BootCandidate& candidate) {
  Records& r = *records_;
  r.content = candidate.content;
  const LoadedContent& content = *candidate.content;
  r.texts.install(content.messages, options_.locales);
  std::vector<std::string> roomIds;
  for (const auto& [id, room] : content.rooms) roomIds.push_back(id);
  SaveState save = loadSave(host_, candidate.startRoom, roomIds);
  const std::string room = save.room;
  r.scripts.emplace(content.rooms, host_, std::move(save),
                    RoomScriptHooks{[this](const LocalText& line) { view_.say(records_->texts.localised(line)); },
                                    [this](const std::string& roomId) { view_.openRoom(roomId); },
                                    [this](Signal signal) { bus_.emit(std::move(signal)); }});
  r.settings.emplace(host_, SettingsBundle{content.rooms, content.world ? &*content.world : nullptr});
  r.settings->load();
  r.own = ownPlace();
  applyWindowChoices();
  rebuildBar();
  return room;
}

std::optional<EnvSnapshot> GameInterface::roomEnvironment(const std::string& roomId) const {
  if (!records_->content || !records_->settings) return std::nullopt;
  return settingsEnvironment(*records_->content, roomId);
}

EnvSnapshot GameInterface::settingsEnvironment(const LoadedContent& content, const std::string& roomId) const {
  EnvSnapshot env = roomDefinedEnvironment(content, roomId);
  const Settings& settings = records_->settings->current();
  for (auto& [id, on] : env.lights) on = lightOn(settings, roomId, id);
  if (env.switches)
    for (auto& [id, on] : *env.switches) on = switchOn(settings, roomId, id);
  return env;
}

void GameInterface::roomOpened(RoomRuntime& room, const std::string& roomId) {
  roomId_ = roomId;
  // A room change takes the new room's lights, field of view and routines into the sheets.
  if (openSheet_ && *openSheet_ != "world" && *openSheet_ != "settings") closeSheet();
  applySettings(room, false);
  rebuildBar();
  refreshInfo();
}

void GameInterface::entered() {
  if (records_->scripts) records_->scripts->handle(Trigger::enter());
}

void GameInterface::started() {
  Records& r = *records_;
  r.storeLink = reviewAddress(host_.channel(), configuredStoreListings());
  std::time_t seconds = static_cast<std::time_t>(platform::epochMs() / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  r.review.start(host_, plainDateText(local));
  scheduleReview();
  r.tips.start(host_.storage(), loop_.now());
}

void GameInterface::click(const std::string& target) {
  Records& r = *records_;
  Room* open = room();
  if (!open || !r.settings) return;
  ClickToggles toggles = r.settings->clickObject(roomId_, target);
  if (toggles.light) open->setLight(toggles.light->first, toggles.light->second);
  if (toggles.switchState) open->setSwitch(toggles.switchState->first, toggles.switchState->second);
  if (toggles.light && openSheet_ == "lights") widgets_->refreshSheet = true;
  if (r.scripts) r.scripts->handle(Trigger::click(target));
}

// [SECTION] Settings applied to the room

// The record's choices, applied to the running room (and, after a reset, its lamps and switches).
void GameInterface::applySettings(RoomRuntime& runtime, bool withLights) {
  Records& r = *records_;
  if (!r.settings || !r.content) return;
  const Settings& settings = r.settings->current();
  const LoadedContent& content = *r.content;
  Room& room = runtime.room();
  runtime.changeTogether([&] {
    if (withLights) {
      const EnvSnapshot env = settingsEnvironment(content, roomId_);
      for (const auto& [id, on] : env.lights) room.setLight(id, on);
      if (env.switches)
        for (const auto& [id, on] : *env.switches) room.setSwitch(id, on);
    }
    room.setSkyPlace(skyPlace());
    runtime.setClock(presetClock(settings.time, platform::epochMs()));
    room.setSeason(seasonPin(settings.season));
    room.setWeather(weatherChoice(settings));
    room.setOptics(viewSettings(settings));
  });
  r.music.setVolume(settings.music);
}

std::optional<Location> GameInterface::skyPlace() const {
  const Records& r = *records_;
  if (!r.settings) return std::nullopt;
  return skyPlaceFor(r.settings->current().sky, r.own);
}

std::optional<double> GameInterface::presetClock(const std::string& time, double now) const {
  const Records& r = *records_;
  std::optional<Location> place = skyPlace();
  if (!place && r.content && r.content->world) place = r.content->world->location;
  if (!place) return std::nullopt;
  return presetInstant(now, time, *place);
}

void GameInterface::applyWindowChoices() {
  SettingsStore& store = *records_->settings;
  const Settings& settings = store.current();
  if (settings.fullscreen && host_.canFullscreen()) host_.setFullscreen(true);
  if (settings.onTop && host_.canKeepOnTop()) host_.keepOnTop(true);
  // The entry is what the session reads: one removed by another tool turns the switch off.
  if (host_.canAutostart() && host_.autostart() != settings.autostart) store.setAutostart(host_.autostart());
}

void GameInterface::setAutostart(bool on) {
  SettingsStore& store = *records_->settings;
  if (host_.setAutostart(on)) store.setAutostart(on);
  // A refused change shows the switch as it really is again.
  widgets_->refreshSheet = true;
}

void GameInterface::reset() {
  Records& r = *records_;
  if (!r.settings) return;
  r.settings->reset();
  if (RoomRuntime* runtime = view_.room()) {
    applySettings(*runtime, true);
    runtime->room().resetPlace();
  }
  widgets_->refreshSheet = true;
}

void GameInterface::scheduleReview() {
  loop_.clearTimeout(reviewTimer_);
  reviewTimer_ = 0;
  if (!records_->review.running()) return;
  reviewTimer_ = loop_.setTimeout(ReviewPrompt::tickMs, [this] {
    reviewTimer_ = 0;
    records_->review.tick(visible_, openSheet_.has_value(), widgets_->tipShown);
    scheduleReview();
  });
}

}  // namespace nook
