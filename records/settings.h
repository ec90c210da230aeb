// The user's settings record "nook.settings": lamps and switches per room, time of day, season,
// weather, music volume, the view settings and the window choices. Defaults come from the bundle; a stored record
// is read field by field against the bundle so that nothing stored can stop the start; the
// whole record is written back after every change.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/object_controls.h"
#include "content/ordered_map.h"
#include "content/room_definition.h"
#include "content/world_definition.h"
#include "core/json.h"

namespace nook {

class Host;

inline constexpr std::string_view settingsKey = "nook.settings";

struct Settings {
  OrderedMap<OrderedMap<bool>> lights;    // room id -> light id -> on
  OrderedMap<OrderedMap<bool>> switches;  // room id -> switch id -> on
  std::string time = "now";               // a time preset id
  std::string season = "now";             // "now" or a season name of the world
  std::string weather;                    // "live", "custom" or a weather preset name
  std::optional<WeatherPreset> custom;
  double music = 0.5;         // 0..1
  std::optional<double> fov;  // degrees; none: the room's own field of view
  double turn = 1;
  double smooth = 0.1;
  bool centred = false;
  std::string sky = "room";  // whose sun and moon: "room" (the world's location) or "mine"
  // The window as the user left it: full screen, kept above the others, started with the session.
  bool fullscreen = false;
  bool onTop = false;
  bool autostart = false;
  bool batterySaver = false;  // the calm room is drawn at a lower rate
};
// The record used before the stored settings are read is a default-constructed Settings.

// What the settings are checked against: the bundle just loaded. Both outlive the calls.
struct SettingsBundle {
  const OrderedMap<RoomDefinition>& rooms;
  const WorldDefinition* world = nullptr;  // none when the game has no world
};

// The chip values of the view settings.
inline constexpr double fovChoices[] = {60, 70, 90};  // and none
inline constexpr double turnChoices[] = {0.5, 0.67, 1, 1.5, 2};
inline constexpr double smoothChoices[] = {0, 0.1, 0.25};
inline constexpr std::string_view timeChoices[] = {"now", "dawn", "morning", "day", "sunset", "night"};
inline constexpr std::string_view skyChoices[] = {"room", "mine"};

Settings defaultSettings(const SettingsBundle& bundle);

// The stored record checked field by field; every field that is missing or breaks its rule
// takes its default. Locked switches always take their room's value.
Settings readSettings(Host& host, const Settings& defaults, const SettingsBundle& bundle);
// The same rules applied to a decoded record (anything but an object counts as empty).
Settings settingsFrom(const Json& stored, const Settings& defaults, const SettingsBundle& bundle);

Json settingsJson(const Settings& settings);
// Whether the host stored the record; a failed write is ignored by callers.
bool writeSettings(Host& host, const Settings& settings);

// A weather record by the preset rules, or none when it breaks them.
std::optional<WeatherPreset> weatherRecordFrom(const Json& value);
Json weatherRecordJson(const WeatherPreset& weather);

// The on state of a lamp or switch of a room, false when the record has none.
bool lightOn(const Settings& settings, std::string_view room, std::string_view light);
bool switchOn(const Settings& settings, std::string_view room, std::string_view switchId);

}  // namespace nook

namespace nook {

// What a double tap on an object toggled: its lamp and its switch, with their new states.
struct ClickToggles {
  std::optional<std::pair<std::string, bool>> light;
  std::optional<std::pair<std::string, bool>> switchState;
};

// Whether a change of the music volume is final (the slider was released) or still moving.
enum class VolumeChange { moving, released };

// The settings record of the running game: changes made through the interface update memory
// and write the whole record. Applying a change to the room, the camera and the music player
// is the caller's part.
class SettingsStore {
 public:
  // `host` and the bundle's rooms and world outlive the store.
  SettingsStore(Host& host, SettingsBundle bundle);

  // Builds the defaults from the bundle and reads the stored record over them.
  const Settings& load();
  const Settings& current() const { return current_; }
  const Settings& defaults() const { return defaults_; }

  // Flips the lamp; answers its new state, or none when the room has no such lamp.
  std::optional<bool> toggleLight(std::string_view room, std::string_view light);
  // Flips an unlocked switch; answers its new state, or none for a locked or unknown switch.
  std::optional<bool> toggleSwitch(std::string_view room, std::string_view switchId);
  // Flips the lamp and the unlocked switch an object belongs to (content/object_controls.h),
  // written once when either changed.
  ClickToggles toggleControls(std::string_view room, const ObjectControls& controls);
  void setTime(std::string time);
  void setSeason(std::string season);
  // A choice of the world sheet ("live" or a preset) drops the custom record.
  void setWeather(std::string weather);
  // An edited custom weather becomes the weather choice "custom".
  void setCustom(WeatherPreset weather);
  // Clamped to 0..1; written only when the slider is released.
  void setMusic(double volume, VolumeChange change);
  void setFov(std::optional<double> fov);
  void setTurn(double turn);
  void setSmooth(double smooth);
  void setCentred(bool centred);
  void setSky(std::string sky);
  void setFullscreen(bool fullscreen);
  void setOnTop(bool onTop);
  void setAutostart(bool autostart);
  void setBatterySaver(bool on);
  // Back to the defaults, written. The window choices stay: they belong to the desktop, not the
  // scene, and the autostart entry they mirror stays in place.
  void reset();

 private:
  void write();

  Host& host_;
  SettingsBundle bundle_;
  Settings defaults_;
  Settings current_;
};

}  // namespace nook
