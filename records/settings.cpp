// Defaults, the field-by-field reading rules and the writing of the settings record.
#include "records/settings.h"

#include <algorithm>
#include <cmath>

#include "content/json_check.h"
#include "core/json.h"
#include "core/json_read.h"
#include "host/host.h"
#include "records/json_number.h"

namespace nook {

namespace {
// Exact equality with one of the choices, so 0.5 matches 0.5 but 0.50001 matches nothing.
template <class Range>
bool isOneOf(double value, const Range& choices) {
  return std::any_of(std::begin(choices), std::end(choices), [&](double c) { return c == value; });
}

// Gives null for a non-object or a missing key, so lookups can be chained on stored data of any
// shape.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A null world, meaning no world file, has no seasons.
bool hasSeason(const WorldDefinition* world, std::string_view name) {
  if (!world) return false;
  return std::any_of(world->seasons.begin(), world->seasons.end(),
                     [&](const SeasonDefinition& s) { return s.name == name; });
}

bool hasPreset(const WorldDefinition* world, std::string_view name) {
  return world && findIn(world->weather.presets, name) != nullptr;
}

// Per room, per id: the stored boolean where there is one, else the default. Rooms and ids
// the bundle no longer has are dropped with the stored map.
OrderedMap<OrderedMap<bool>> mergeStates(const OrderedMap<OrderedMap<bool>>& defaults, const Json* stored) {
  // The loop runs over the defaults, not over the stored map, so the result has exactly the
  // default rooms and ids in default order. A stored value that is not a boolean keeps the
  // default.
  OrderedMap<OrderedMap<bool>> merged = defaults;
  for (auto& [room, states] : merged) {
    const Json* storedRoom = stored ? member(*stored, room) : nullptr;
    for (auto& [id, on] : states) {
      const Json* value = storedRoom ? member(*storedRoom, id) : nullptr;
      if (value && value->is_boolean()) on = value->get<bool>();
    }
  }
  return merged;
}

// Rooms and ids are written in the maps' own order.
Json statesJson(const OrderedMap<OrderedMap<bool>>& states) {
  Json out = Json::object();
  for (const auto& [room, ids] : states) {
    Json roomJson = Json::object();
    for (const auto& [id, on] : ids) roomJson[id] = on;
    out[room] = std::move(roomJson);
  }
  return out;
}

// A linear search. A missing room or id gives null, which callers take as nothing to change.
bool* stateOf(OrderedMap<OrderedMap<bool>>& states, std::string_view room, std::string_view id) {
  for (auto& [r, ids] : states)
    if (r == room)
      for (auto& [i, on] : ids)
        if (i == id) return &on;
  return nullptr;
}

// out is set even when the number lies outside 0 to 1 and false is returned; callers use out only
// after true.
bool unitNumber(const Json& value, double& out) {
  if (!value.is_number()) return false;
  out = value.get<double>();
  return out >= 0 && out <= 1;
}

}  // namespace

std::optional<WeatherPreset> weatherRecordFrom(const Json& value) {
  // A custom record follows the rules of the world file's presets; a broken one is dropped.
  try {
    return parseWeatherPreset(JsonNode::root(value, "custom"));
  } catch (const ContentError&) {
    return std::nullopt;
  }
}

// A label with no versions is written as its plain text, otherwise as an object mapping tag to
// text; a missing label writes no key. cover, intensity, fog, snowCover and both wind values go
// through jsonNumber, while clouds and precip are stored as they are.
Json weatherRecordJson(const WeatherPreset& weather) {
  Json out = Json::object();
  if (weather.label) {
    if (weather.label->versions.empty()) {
      out["label"] = weather.label->plain;
    } else {
      Json versions = Json::object();
      for (const auto& [tag, text] : weather.label->versions) versions[tag] = text;
      out["label"] = std::move(versions);
    }
  }
  out["cover"] = jsonNumber(weather.cover);
  out["clouds"] = weather.clouds;
  out["precip"] = weather.precip;
  out["intensity"] = jsonNumber(weather.intensity);
  out["fog"] = jsonNumber(weather.fog);
  out["snowCover"] = jsonNumber(weather.snowCover);
  out["wind"] = Json{{"speed", jsonNumber(weather.wind.speed)}, {"from", jsonNumber(weather.wind.from)}};
  return out;
}

// Every room of the bundle gets an entry in both maps, even one with no lights or switches, in
// bundle order. Each light and switch starts in its definition's on state. The season is "summer"
// only when the world defines it. The weather is the world's initial preset, or empty text when
// there is no world.
Settings defaultSettings(const SettingsBundle& bundle) {
  Settings settings;
  for (const auto& [roomId, room] : bundle.rooms) {
    OrderedMap<bool> lights, switches;
    for (const auto& [id, light] : room.lights) lights.emplace_back(id, light.on);
    for (const auto& [id, sw] : room.switches) switches.emplace_back(id, sw.on);
    settings.lights.emplace_back(roomId, std::move(lights));
    settings.switches.emplace_back(roomId, std::move(switches));
  }
  settings.time = "sunset";
  settings.season = hasSeason(bundle.world, "summer") ? "summer" : "now";
  settings.weather = bundle.world ? bundle.world->weather.initial : std::string();
  return settings;
}

// Starts from the defaults and replaces a field only when the stored value has the right type and
// a permitted value. Anything else keeps the default without any error. A record that is not an
// object behaves like an empty one.
Settings settingsFrom(const Json& stored, const Settings& defaults, const SettingsBundle& bundle) {
  const Json empty = Json::object();
  const Json& record = stored.is_object() ? stored : empty;
  Settings settings = defaults;
  auto text = [&](const char* key) -> std::optional<std::string> {
    const Json* value = member(record, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
  };
  if (auto time = text("time");
      time && std::find(std::begin(timeChoices), std::end(timeChoices), *time) != std::end(timeChoices))
    settings.time = *time;
  if (auto season = text("season"); season && (*season == "now" || hasSeason(bundle.world, *season)))
    settings.season = *season;
  if (auto weather = text("weather");
      weather && (*weather == "live" || *weather == "custom" || hasPreset(bundle.world, *weather)))
    settings.weather = *weather;
  // A stored null clears custom, a valid preset replaces it, and a broken one leaves the default
  // in place.
  if (const Json* custom = member(record, "custom")) {
    if (custom->is_null())
      settings.custom.reset();
    else if (auto weather = weatherRecordFrom(*custom))
      settings.custom = std::move(weather);
  }
  double number = 0;
  if (const Json* music = member(record, "music"); music && unitNumber(*music, number)) settings.music = number;
  // A stored null clears fov rather than keeping the default; a number is accepted only if it is
  // one of fovChoices.
  if (const Json* fov = member(record, "fov")) {
    if (fov->is_null())
      settings.fov.reset();
    else if (fov->is_number() && isOneOf(fov->get<double>(), fovChoices))
      settings.fov = fov->get<double>();
  }
  if (const Json* turn = member(record, "turn"); turn && turn->is_number() && isOneOf(turn->get<double>(), turnChoices))
    settings.turn = turn->get<double>();
  if (const Json* smooth = member(record, "smooth");
      smooth && smooth->is_number() && isOneOf(smooth->get<double>(), smoothChoices))
    settings.smooth = smooth->get<double>();
  // Pointers to members let the four booleans share one reading rule.
  for (auto [key, field] : {std::pair{"centred", &Settings::centred}, std::pair{"fullscreen", &Settings::fullscreen},
                            std::pair{"onTop", &Settings::onTop}, std::pair{"autostart", &Settings::autostart}})
    if (const Json* value = member(record, key); value && value->is_boolean()) settings.*field = value->get<bool>();
  if (auto sky = text("sky");
      sky && std::find(std::begin(skyChoices), std::end(skyChoices), *sky) != std::end(skyChoices))
    settings.sky = *sky;
  if (const Json* saver = member(record, "batterySaver"); saver && saver->is_boolean())
    settings.batterySaver = saver->get<bool>();

  // Lights and switches are always rebuilt from the defaults, whatever else the record held.
  settings.lights = mergeStates(defaults.lights, member(record, "lights"));
  settings.switches = mergeStates(defaults.switches, member(record, "switches"));
  // This runs after both weather and custom are read: a stored "custom" weather with no usable
  // custom record falls back to the default weather.
  if (settings.weather == "custom" && !settings.custom) settings.weather = defaults.weather;
  // Locked switches are forced back to their defined state, whatever was stored.
  for (const auto& [roomId, room] : bundle.rooms)
    for (const auto& [id, sw] : room.switches)
      if (sw.locked)
        if (bool* on = stateOf(settings.switches, roomId, id)) *on = sw.on;
  return settings;
}

Settings readSettings(Host& host, const Settings& defaults, const SettingsBundle& bundle) {
  const std::optional<std::string> stored = host.storage().read(settingsKey);
  // With no stored text, an empty object is read. Text that fails to parse gives nullopt, which
  // value_or also turns into an empty object, so in both cases the defaults come back.
  const std::optional<Json> value = stored ? parseJsonLimited(*stored) : Json::object();
  return settingsFrom(value.value_or(Json::object()), defaults, bundle);
}

// Every field is written each time. A missing custom or fov is written as null, which settingsFrom
// reads back as cleared.
Json settingsJson(const Settings& settings) {
  return Json{{"lights", statesJson(settings.lights)},
              {"switches", statesJson(settings.switches)},
              {"time", settings.time},
              {"season", settings.season},
              {"weather", settings.weather},
              {"custom", settings.custom ? weatherRecordJson(*settings.custom) : Json(nullptr)},
              {"music", jsonNumber(settings.music)},
              {"fov", settings.fov ? jsonNumber(*settings.fov) : Json(nullptr)},
              {"turn", jsonNumber(settings.turn)},
              {"smooth", jsonNumber(settings.smooth)},
              {"centred", settings.centred},
              {"sky", settings.sky},
              {"fullscreen", settings.fullscreen},
              {"onTop", settings.onTop},
              {"autostart", settings.autostart},
              {"batterySaver", settings.batterySaver}};
}

bool writeSettings(Host& host, const Settings& settings) {
  return host.storage().write(settingsKey, settingsJson(settings).dump());
}

// Also false when the room or the light is unknown.
bool lightOn(const Settings& settings, std::string_view room, std::string_view light) {
  const OrderedMap<bool>* lights = findIn(settings.lights, room);
  const bool* on = lights ? findIn(*lights, light) : nullptr;
  return on && *on;
}

bool switchOn(const Settings& settings, std::string_view room, std::string_view switchId) {
  const OrderedMap<bool>* switches = findIn(settings.switches, room);
  const bool* on = switches ? findIn(*switches, switchId) : nullptr;
  return on && *on;
}

// load() fills defaults_ and current_; until it runs, both hold default-constructed Settings.
SettingsStore::SettingsStore(Host& host, SettingsBundle bundle) : host_(host), bundle_(bundle) {}

const Settings& SettingsStore::load() {
  defaults_ = defaultSettings(bundle_);
  current_ = readSettings(host_, defaults_, bundle_);
  return current_;
}

void SettingsStore::write() { writeSettings(host_, current_); }

// An unknown room or light changes nothing and writes nothing. A toggle writes the whole record at
// once.
std::optional<bool> SettingsStore::toggleLight(std::string_view room, std::string_view light) {
  bool* on = stateOf(current_.lights, room, light);
  if (!on) return std::nullopt;
  *on = !*on;
  const bool now = *on;
  write();
  return now;
}

// The switch must be defined in the bundle, not locked, and present in current_. Otherwise the
// result is nullopt and nothing is written.
std::optional<bool> SettingsStore::toggleSwitch(std::string_view room, std::string_view switchId) {
  const RoomDefinition* definition = findIn(bundle_.rooms, room);
  const SwitchDefinition* sw = definition ? findIn(definition->switches, switchId) : nullptr;
  bool* on = stateOf(current_.switches, room, switchId);
  if (!sw || sw->locked || !on) return std::nullopt;
  *on = !*on;
  const bool now = *on;
  write();
  return now;
}

// The light and the switch are handled independently: either one can toggle while the other does
// not, and the record is written once, only when something changed. The light is checked only
// against current_, not against the bundle.
ClickToggles SettingsStore::toggleControls(std::string_view room, const ObjectControls& controls) {
  ClickToggles toggles;
  if (controls.light)
    if (bool* on = stateOf(current_.lights, room, *controls.light)) {
      *on = !*on;
      toggles.light.emplace(*controls.light, *on);
    }
  const RoomDefinition* definition = findIn(bundle_.rooms, room);
  const SwitchDefinition* sw =
      definition && controls.switchId ? findIn(definition->switches, *controls.switchId) : nullptr;
  if (sw && !sw->locked)
    if (bool* on = stateOf(current_.switches, room, *controls.switchId)) {
      *on = !*on;
      toggles.switchState.emplace(*controls.switchId, *on);
    }
  if (toggles.light || toggles.switchState) write();
  return toggles;
}

void SettingsStore::setTime(std::string time) {
  current_.time = std::move(time);
  write();
}

void SettingsStore::setSeason(std::string season) {
  current_.season = std::move(season);
  write();
}

// Choosing a named weather drops the custom record; setCustom does the reverse and selects
// "custom".
void SettingsStore::setWeather(std::string weather) {
  current_.weather = std::move(weather);
  current_.custom.reset();
  write();
}

void SettingsStore::setCustom(WeatherPreset weather) {
  current_.custom = std::move(weather);
  current_.weather = "custom";
  write();
}

// A non-finite volume keeps the current value; any other is clamped, so 1.4 becomes 1. Only a
// released change writes, so dragging a slider updates memory without a write at every step.
void SettingsStore::setMusic(double volume, VolumeChange change) {
  current_.music = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : current_.music;
  if (change == VolumeChange::released) write();
}

void SettingsStore::setFov(std::optional<double> fov) {
  current_.fov = fov;
  write();
}

void SettingsStore::setTurn(double turn) {
  current_.turn = turn;
  write();
}

void SettingsStore::setSmooth(double smooth) {
  current_.smooth = smooth;
  write();
}

void SettingsStore::setCentred(bool centred) {
  current_.centred = centred;
  write();
}

void SettingsStore::setSky(std::string sky) {
  current_.sky = std::move(sky);
  write();
}

void SettingsStore::setFullscreen(bool fullscreen) {
  current_.fullscreen = fullscreen;
  write();
}

void SettingsStore::setOnTop(bool onTop) {
  current_.onTop = onTop;
  write();
}

void SettingsStore::setAutostart(bool autostart) {
  current_.autostart = autostart;
  write();
}

void SettingsStore::setBatterySaver(bool on) {
  current_.batterySaver = on;
  write();
}

// Returns to the defaults but carries fullscreen, onTop and autostart over from the current
// settings, then writes the result.
void SettingsStore::reset() {
  Settings settings = defaults_;
  settings.fullscreen = current_.fullscreen;
  settings.onTop = current_.onTop;
  settings.autostart = current_.autostart;
  current_ = std::move(settings);
  write();
}

}  // namespace nook
