// The user's choices written and applied: each setter changes the record, which the store writes
// whole, and gives the open room, the music or the window the same choice at once.
#include "interface/choices.h"

#include "content/bundle_loader.h"
#include "content/object_controls.h"
#include "environment/time_stage.h"
#include "host/host.h"
#include "interface/room_choices.h"
#include "platform/platform.h"
#include "room/room_assembly.h"
#include "room/room_runtime.h"
#include "ui/music_player.h"

namespace nook {

// Until start runs there is no store_, and every method that checks store_ returns without doing
// anything.
Choices::Choices(OpenRoom openRoom, Host& host, ui::MusicPlayer& music, std::function<void(Shown)> shown)
    : openRoom_(std::move(openRoom)), host_(host), music_(music), shown_(std::move(shown)) {}

void Choices::start(std::shared_ptr<const LoadedContent> content) {
  content_ = std::move(content);
  // emplace replaces any earlier record. The world pointer is null when the bundle has no world,
  // and load must run before current() is read.
  store_.emplace(host_, SettingsBundle{content_->rooms, content_->world ? &*content_->world : nullptr});
  store_->load();
  own_ = ownPlace();
  const Settings& settings = store_->current();
  // The window takes a kept choice only where the host supports it; the record keeps the choice
  // either way.
  if (settings.fullscreen && host_.canFullscreen()) host_.setFullscreen(true);
  if (settings.onTop && host_.canKeepOnTop()) host_.keepOnTop(true);
  // The entry is what the session reads: one removed by another tool turns the switch off.
  if (host_.canAutostart() && host_.autostart() != settings.autostart) store_->setAutostart(host_.autostart());
}

// Starts from the lamps and switches the room defines and overwrites each one's state with the
// record's. Only keys the room defines appear, so record entries for other lamps are not added.
std::optional<EnvSnapshot> Choices::roomEnvironment(const std::string& roomId) const {
  if (!store_) return std::nullopt;
  EnvSnapshot env = roomDefinedEnvironment(*content_, roomId);
  const Settings& settings = store_->current();
  for (auto& [id, on] : env.lights) on = lightOn(settings, roomId, id);
  if (env.switches)
    for (auto& [id, on] : *env.switches) on = switchOn(settings, roomId, id);
  return env;
}

void Choices::roomOpened(RoomRuntime& room, const std::string& roomId) {
  roomId_ = roomId;
  apply(room, Lamps::keep);
}

void Choices::apply(RoomRuntime& runtime, Lamps lamps) {
  if (!store_) return;
  const Settings& settings = store_->current();
  Room& room = runtime.room();
  // All of the room's changes run inside one changeTogether call. The music volume is set after
  // it, since it is not part of the room.
  runtime.changeTogether([&] {
    if (lamps == Lamps::fromRecord) {
      // store_ was checked above, so roomEnvironment returns a value here.
      const EnvSnapshot env = *roomEnvironment(roomId_);
      for (const auto& [id, on] : env.lights) room.setLight(id, on);
      if (env.switches)
        for (const auto& [id, on] : *env.switches) room.setSwitch(id, on);
    }
    room.setSkyPlace(skyPlace());
    // presetClock may give none: then setClock receives none and the room gets no clock override.
    runtime.setClock(presetClock(platform::epochMs()));
    room.setSeason(seasonPin(settings.season));
    room.setWeather(weatherChoice(settings));
    room.setOptics(viewSettings(settings));
  });
  music_.setVolume(settings.music);
}

std::optional<Location> Choices::skyPlace() const {
  if (!store_) return std::nullopt;
  return skyPlaceFor(store_->current().sky, own_);
}

std::optional<double> Choices::presetClock(double nowMs) const {
  if (!store_) return std::nullopt;
  std::optional<Location> place = skyPlace();
  // When the sky choice gives no place, the world's location is used. If the bundle has no world
  // either, there is no clock override.
  if (!place && content_->world) place = content_->world->location;
  if (!place) return std::nullopt;
  return presetInstant(nowMs, store_->current().time, *place);
}

void Choices::withRoom(const std::function<void(RoomRuntime&)>& body) {
  if (RoomRuntime* room = openRoom_()) body(*room);
}

// Needs the open room, a record and the definition of roomId_; missing any of them, the tap does
// nothing. The store flips and keeps the toggles first, then the room shows them.
void Choices::clickObject(const std::string& object) {
  RoomRuntime* runtime = openRoom_();
  const RoomDefinition* definition = content_ ? findIn(content_->rooms, roomId_) : nullptr;
  if (!runtime || !store_ || !definition) return;
  const ClickToggles toggles = store_->toggleControls(roomId_, objectControls(*definition, object));
  if (toggles.light) runtime->room().setLight(toggles.light->first, toggles.light->second);
  if (toggles.switchState) runtime->room().setSwitch(toggles.switchState->first, toggles.switchState->second);
  // Only a lamp change refreshes the lights sheet; a switch alone does not.
  if (toggles.light) shown_(Shown::lights);
}

void Choices::applyTime(double nowMs) {
  withRoom([&](RoomRuntime& room) { room.setClock(presetClock(nowMs)); });
}

// The record changes only when the window's state differs from it, and the host is not called,
// since the window has already changed.
void Choices::windowFullscreen(bool on) {
  if (store_ && store_->current().fullscreen != on) store_->setFullscreen(on);
}

void Choices::toggleLight(const std::string& light) {
  if (!store_) return;
  std::optional<bool> on = store_->toggleLight(roomId_, light);
  // A none from the store means nothing flipped, so the room and the sheet are left alone.
  if (!on) return;
  withRoom([&](RoomRuntime& room) { room.room().setLight(light, *on); });
  shown_(Shown::lights);
}

void Choices::chooseTime(const std::string& time) {
  if (!store_) return;
  store_->setTime(time);
  // The time preset applies at once, resolved against the current instant.
  applyTime(platform::epochMs());
}

void Choices::chooseSeason(const std::string& season) {
  if (!store_) return;
  store_->setSeason(season);
  withRoom([&](RoomRuntime& room) { room.room().setSeason(seasonPin(season)); });
}

void Choices::chooseWeather(const std::string& weather) {
  if (!store_) return;
  store_->setWeather(weather);
  withRoom([&](RoomRuntime& room) { room.room().setWeather(weatherChoice(weather)); });
}

void Choices::setCustomWeather(const WeatherPreset& weather) {
  if (!store_) return;
  store_->setCustom(weather);
  withRoom([&](RoomRuntime& room) { room.room().setWeather(customWeather(weather)); });
}

void Choices::moveMusic(double volume) { setMusic(volume, VolumeChange::moving); }
void Choices::releaseMusic(double volume) { setMusic(volume, VolumeChange::released); }

void Choices::setMusic(double volume, VolumeChange change) {
  if (!store_) return;
  store_->setMusic(volume, change);
  // The player gets the volume the store kept, read back from the record, rather than the argument
  // itself.
  music_.setVolume(store_->current().music);
}

void Choices::chooseSky(const std::string& sky) {
  if (!store_) return;
  store_->setSky(sky);
  // The time zone may have changed since the start.
  own_ = ownPlace();
  withRoom([&](RoomRuntime& room) {
    room.room().setSkyPlace(skyPlace());
    room.setClock(presetClock(platform::epochMs()));
  });
  shown_(Shown::place);
}

// Each field the change carries is written and the fields it does not carry keep their values. The
// room then gets the whole view settings in one setOptics call.
void Choices::changeOptics(const ui::OpticsChange& change) {
  if (!store_) return;
  if (change.fov) store_->setFov(*change.fov);
  if (change.turn) store_->setTurn(*change.turn);
  if (change.smooth) store_->setSmooth(*change.smooth);
  if (change.centred) store_->setCentred(*change.centred);
  withRoom([&](RoomRuntime& room) { room.room().setOptics(viewSettings(store_->current())); });
}

void Choices::keepOnTop(bool on) {
  if (!store_) return;
  // The host is asked before the record is written.
  host_.keepOnTop(on);
  store_->setOnTop(on);
}

void Choices::startWithSession(bool on) {
  if (!store_) return;
  // The record follows only when the host accepted the change. The sheet is refreshed in both
  // cases.
  if (host_.setAutostart(on)) store_->setAutostart(on);
  // A refused change shows the switch as it really is again.
  shown_(Shown::sheet);
}

void Choices::setBatterySaver(bool on) {
  if (store_) store_->setBatterySaver(on);
}

void Choices::requestRoutine(const std::string& routine) {
  withRoom([&](RoomRuntime& room) { room.room().request(routine); });
}

void Choices::reset() {
  if (!store_) return;
  store_->reset();
  withRoom([&](RoomRuntime& room) {
    // fromRecord makes the lamps and switches follow the reset record too, and then the room's
    // place resets.
    apply(room, Lamps::fromRecord);
    room.room().resetPlace();
  });
  shown_(Shown::sheet);
}

}  // namespace nook
