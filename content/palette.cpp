/*
 * Validates a decoded palette file into a Palette and answers name lookups on it. parsePalette
 * reads the bases, refuses them when colourBudget exceeds the screen colour limit, then fills one
 * TimeRecord per stage in timeStageNames order, the lighting constants and the default stage.
 * Palette::time searches timeStageNames and returns the record at the same position, so the two
 * arrays must stay aligned; indexOf returns a base's position, which is its palette index.
 */
#include "content/palette.h"

#include <stdexcept>

#include "content/json_check.h"

namespace nook {

// Null when this stage does not recolour the base.
const std::string* TimeRecord::colourOf(std::string_view name) const { return findIn(colors, name); }

std::optional<int> Palette::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < bases.size(); ++i)
    if (bases[i].name == name) return int(i);
  return std::nullopt;
}

const TimeRecord& Palette::time(std::string_view stage) const {
  for (std::size_t i = 0; i < timeStageNames.size(); ++i)
    if (timeStageNames[i] == stage) return times[i];
  throw std::out_of_range("unknown time stage " + std::string(stage));
}

int colourBudget(const std::vector<PaletteBase>& bases) {
  int needed = 0;
  // Example: 10 shaded bases and 2 emissive ones need 10*4 + 2 = 42 colours.
  for (const PaletteBase& base : bases) needed += base.emissive ? 1 : 4;
  return needed;
}

namespace {

// The table's widest colour budget: the 8-bit palette index must also fit the G-buffer.
constexpr int maxScreenColours = 256;

PaletteBase parseBase(const JsonNode& node) {
  node.object();
  PaletteBase base;
  base.name = node["name"].text(patterns::colourName);
  base.hex = node["hex"].text(patterns::hexColour);
  base.emissive = node["emissive"].boolean(false);
  base.outdoor = node["outdoor"].boolean(false);
  return base;
}

ChannelFactors parseFactors(const JsonNode& node) {
  const glm::dvec3 v = node.vec3();
  return {v.x, v.y, v.z};
}

TimeRecord parseTime(const JsonNode& node) {
  node.object();
  TimeRecord record;
  record.ambient = node["ambient"].number(Range::nonNegative());
  const JsonNode sun = node["sun"];
  sun.object();
  record.sunPower = sun["power"].number(Range::nonNegative());
  record.stars = node["stars"].boolean();
  record.outdoor = parseFactors(node["outdoor"]);
  // Exactly four tints; item i fills tints[i], darkest shade first.
  node["tints"].eachItem(4, 4, [&](std::size_t i, const JsonNode& tint) { record.tints[i] = parseFactors(tint); });
  // Without colors the map stays empty, so colourOf gives null for every base.
  if (node["colors"].present()) record.colors = node["colors"].textMap(patterns::colourName, patterns::hexColour);
  return record;
}

LightingDefinition parseLighting(const JsonNode& node) {
  node.object();
  LightingDefinition lighting;
  lighting.power = node["power"].number();
  lighting.reach = node["reach"].number(Range::positive());
  lighting.wrap = node["wrap"].number();
  lighting.blocked = node["blocked"].number();
  lighting.edge = node["edge"].number(Range::positive());
  lighting.bias = node["bias"].number();
  return lighting;
}

}  // namespace

Palette parsePalette(const Json& value, std::string_view file) {
  const JsonNode root = JsonNode::root(value, file);
  root.object();
  Palette palette;
  const JsonNode bases = root["bases"];
  bases.eachItem(1, std::numeric_limits<std::size_t>::max(),
                 [&](std::size_t, const JsonNode& base) { palette.bases.push_back(parseBase(base)); });
  // Checked right after the bases so the failure names the bases node: 64 shaded bases need 256
  // and pass, 65 need 260 and fail.
  if (const int needed = colourBudget(palette.bases); needed > maxScreenColours)
    bases.fail("palette needs " + std::to_string(needed) + " colours");
  const JsonNode times = root["times"];
  times.object();
  // Each stage is looked up by name, so the order of keys inside times does not matter.
  for (std::size_t i = 0; i < timeStageNames.size(); ++i) palette.times[i] = parseTime(times[timeStageNames[i]]);
  palette.lighting = parseLighting(root["lighting"]);
  palette.defaultTime =
      root["defaultTime"].oneOf({"night", "dawn", "sunrise", "morning", "day", "afternoon", "sunset", "dusk"});
  return palette;
}

}  // namespace nook
