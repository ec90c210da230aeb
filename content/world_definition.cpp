/*
 * Validates world.json into a WorldDefinition through JsonNode: each parser first requires its
 * node to be an object, then reads fields by key, and any value that fails its pattern, range or
 * choice fails on that node. parseWorldDefinition reads the objects, seasons, climate, weather and
 * location in that order. parseWeatherPreset is public because it also reads custom weather
 * records.
 */
#include "content/world_definition.h"

namespace nook {

namespace {

// Season colours are keyed by whatever base name the author wrote; a name the palette lacks is
// simply never used.
const Pattern anyKey{"any text", [](std::string_view) { return true; }};

SeasonDefinition parseSeason(const JsonNode& node) {
  node.object();
  SeasonDefinition season;
  season.from = node["from"].text(patterns::monthDay);
  season.name = node["name"].text(patterns::identifier);
  // The label is optional; without it the season has no label.
  if (node["label"].present()) season.label = parseLocalText(node["label"]);
  season.density = node["density"].number(Range::unit());
  season.falling = node["falling"].number(Range::unit());
  // The keys are not checked against the palette, but every value must be a hex colour.
  season.colors = node["colors"].textMap(anyKey, patterns::hexColour);
  return season;
}

std::array<double, 12> parseMonths(const JsonNode& node) {
  std::array<double, 12> months{};
  // Exactly twelve numbers are required, stored January first, with no range check on any of them.
  node.eachItem(12, 12, [&](std::size_t i, const JsonNode& month) { months[i] = month.number(); });
  return months;
}

ClimateTable parseClimate(const JsonNode& node) {
  node.object();
  return ClimateTable{parseMonths(node["temperature"]), parseMonths(node["wet"]), parseMonths(node["wind"])};
}

WeatherDefinitions parseWeather(const JsonNode& node) {
  node.object();
  WeatherDefinitions weather;
  // Kept so that the later membership failure points at the `initial` field rather than at
  // `weather`.
  const JsonNode initial = node["initial"];
  weather.initial = initial.text(patterns::identifier);
  node["presets"].eachMember([&](const std::string& name, const JsonNode& preset) {
    // The failure is reported on the preset's node, because a member key has no node of its own.
    if (!patterns::identifier.matches(name)) preset.fail("key must match " + std::string(patterns::identifier.text));
    weather.presets.emplace_back(name, parseWeatherPreset(preset));
  });
  // This is checked only after every preset has been read, since `initial` may name one that comes
  // later in the file.
  if (!findIn(weather.presets, weather.initial)) initial.fail("the initial weather must be one of the presets");
  return weather;
}

Location parseLocation(const JsonNode& node) {
  node.object();
  Location location;
  location.name = node["name"].text();
  location.latitude = node["latitude"].number(Range::between(-90, 90));
  location.longitude = node["longitude"].number(Range::between(-180, 180));
  return location;
}

}  // namespace

WeatherPreset parseWeatherPreset(const JsonNode& node) {
  node.object();
  WeatherPreset preset;
  if (node["label"].present()) preset.label = parseLocalText(node["label"]);
  preset.cover = node["cover"].number(Range::unit());
  preset.clouds = node["clouds"].oneOf({"cumulus", "stratus", "cirrus", "storm"});
  preset.precip = node["precip"].oneOf({"none", "rain", "snow"});
  preset.intensity = node["intensity"].number(Range::unit());
  preset.fog = node["fog"].number(Range::unit());
  preset.snowCover = node["snowCover"].number(Range::unit());
  const JsonNode wind = node["wind"];
  wind.object();
  preset.wind.speed = wind["speed"].number(Range::nonNegative());
  preset.wind.from = wind["from"].number(Range::between(0, 360));
  return preset;
}

WorldDefinition parseWorldDefinition(const Json& value, std::string_view file) {
  const JsonNode root = JsonNode::root(value, file);
  root.object();
  WorldDefinition world;
  world.objects = parseObjects(root["objects"], 0);
  // At least one season is required, with no upper bound, and the file order is kept.
  root["seasons"].eachItem(1, std::numeric_limits<std::size_t>::max(),
                           [&](std::size_t, const JsonNode& season) { world.seasons.push_back(parseSeason(season)); });
  world.climate = parseClimate(root["climate"]);
  world.weather = parseWeather(root["weather"]);
  world.location = parseLocation(root["location"]);
  return world;
}

}  // namespace nook
