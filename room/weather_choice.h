// The weather chosen for a room: the live weather, one of the world's presets by name, or a
// custom record. The sheets, the stored settings and automation all name the weather this way;
// the room resolves the choice into the environment's override.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "content/world_definition.h"
#include "environment/weather_state.h"

namespace nook {

struct LiveWeather {
  bool operator==(const LiveWeather&) const = default;
};

struct PresetWeather {
  std::string name;  // a key of the world's weather presets
  bool operator==(const PresetWeather&) const = default;
};

// A custom record is a WeatherOverride: every field it has replaces the live weather's.
using WeatherChoice = std::variant<LiveWeather, PresetWeather, WeatherOverride>;

// The environment's override for a choice: none for the live weather, the preset's whole
// record, or the custom record as it stands. Throws "weather <name> is not a preset" for a name
// the world (none when the bundle has no world) does not have.
std::optional<WeatherOverride> weatherOverrideFor(const WeatherChoice& choice, const WorldDefinition* world);

}  // namespace nook
