// Resolving a weather choice against the world's presets.
#include "room/weather_choice.h"

#include <stdexcept>

namespace nook {

// A null world, meaning the bundle has none, leaves no presets to search, so every preset name
// throws instead of falling back to the live weather.
std::optional<WeatherOverride> weatherOverrideFor(const WeatherChoice& choice, const WorldDefinition* world) {
  if (std::holds_alternative<LiveWeather>(choice)) return std::nullopt;
  if (const auto* custom = std::get_if<WeatherOverride>(&choice)) return *custom;
  const std::string& name = std::get<PresetWeather>(choice).name;
  const WeatherPreset* preset = world ? findIn(world->weather.presets, name) : nullptr;
  if (!preset) throw std::runtime_error("weather " + name + " is not a preset");
  return overrideOf(*preset);
}

}  // namespace nook
