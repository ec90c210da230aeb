// The resolved weather of a frame, the user's override laid over it, and the tests that decide
// when a change is big enough to hand to the renderer.
#pragma once

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "content/world_definition.h"

namespace nook {

struct WeatherState {
  double cover = 0;
  std::string clouds = "cumulus";
  std::string precip = "none";
  double intensity = 0;
  double fog = 0;
  double temperature = 12;  // the climate's degrees
  double snowCover = 0;
  Wind wind{3, 250};

  bool operator==(const WeatherState&) const = default;
};

// The weather shown when the bundle has no world.
WeatherState defaultWeather();

// A chosen preset or a custom record: every present field replaces the live weather's. There is
// no temperature, so the temperature always comes from the live weather.
struct WeatherOverride {
  std::optional<double> cover;
  std::optional<std::string> clouds;
  std::optional<std::string> precip;
  std::optional<double> intensity;
  std::optional<double> fog;
  std::optional<double> snowCover;
  std::optional<double> windSpeed;
  std::optional<double> windFrom;

  bool operator==(const WeatherOverride&) const = default;
};

WeatherOverride overrideOf(const WeatherPreset& preset);
// `later` merged over `earlier`, field by field.
WeatherOverride mergeOverride(const WeatherOverride& earlier, const WeatherOverride& later);
WeatherState applyOverride(const WeatherState& base, const WeatherOverride& override);

// Apply thresholds: how far the weather must move before the renderer is told again.
inline constexpr double coverApplyStep = 0.02;
inline constexpr double fogApplyStep = 0.02;
inline constexpr double intensityApplyStep = 0.05;
inline constexpr double snowCoverApplyStep = 0.05;

// Whether `next` differs from the last applied record enough to be applied.
bool weatherMoved(const WeatherState& lastApplied, const WeatherState& next);

// The wind as a room-axes vector toward where it blows, times its speed; y is 0.
glm::dvec3 windVector(const Wind& wind, double facing);

}  // namespace nook
