// The world definition ("world.json"): the street outside the window, the seasons, the monthly
// climate, the named weather presets and the location whose sky is shown. parseWorldDefinition
// validates a decoded file and fills in defaults.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/json_check.h"
#include "content/local_text.h"
#include "content/object_definition.h"
#include "content/ordered_map.h"

namespace nook {

struct Location {
  std::string name;
  double latitude = 0;   // degrees -90..90, north positive
  double longitude = 0;  // degrees -180..180, east positive
};

struct SeasonDefinition {
  std::string from;  // "MM-DD": the season's first day; only the form is checked
  std::string name;
  std::optional<LocalText> label;
  double density = 1;              // share of foliage ellipsoids shown
  double falling = 0;              // falling-leaf rate
  OrderedMap<std::string> colors;  // palette base name -> "#rrggbb" while the season lasts
};

// Monthly means, January first.
struct ClimateTable {
  std::array<double, 12> temperature{};  // degrees
  std::array<double, 12> wet{};          // 0..1
  std::array<double, 12> wind{};         // mean wind speed
};

struct Wind {
  double speed = 0;
  double from = 0;  // compass bearing in degrees the wind comes from

  bool operator==(const Wind&) const = default;
};

struct WeatherPreset {
  std::optional<LocalText> label;
  double cover = 0;
  std::string clouds = "cumulus";  // "cumulus", "stratus", "cirrus" or "storm"
  std::string precip = "none";     // "none", "rain" or "snow"
  double intensity = 0;
  double fog = 0;
  double snowCover = 0;
  Wind wind;
};

struct WeatherDefinitions {
  std::string initial;                // the weather choice of a fresh settings record; a key of presets
  OrderedMap<WeatherPreset> presets;  // file order matters: first preset, order of the weighted pick
};

struct WorldDefinition {
  std::vector<ObjectDefinition> objects;  // the street, in world axes
  std::vector<SeasonDefinition> seasons;  // at least one, in calendar order as written
  ClimateTable climate;
  WeatherDefinitions weather;
  Location location;
};

// Validates a decoded world file; `file` names it in messages ("world.json"). A `weather.initial`
// that is no preset fails with "the initial weather must be one of the presets".
WorldDefinition parseWorldDefinition(const Json& value, std::string_view file);

// One weather record: a preset of the world file, or a custom record kept in the settings.
// Throws ContentError naming the offending field.
WeatherPreset parseWeatherPreset(const JsonNode& node);

}  // namespace nook
