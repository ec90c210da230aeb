// The palette file: named base colours (whose positions are the palette indices stored in
// textures and the G-buffer), the look of each of the eight time stages, and the lighting
// constants. parsePalette validates a decoded "palette.json" and fills in defaults.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "content/ordered_map.h"
#include "core/json.h"

namespace nook {

// The time stages in their fixed order.
inline constexpr std::array<std::string_view, 8> timeStageNames = {"night", "dawn",      "sunrise", "morning",
                                                                   "day",   "afternoon", "sunset",  "dusk"};

struct PaletteBase {
  std::string name;
  std::string hex;        // "#rrggbb", lower case
  bool emissive = false;  // shown unshaded: one screen colour instead of four
  bool outdoor = false;   // multiplied by the stage's outdoor factors unless the stage recolours it
};

using ChannelFactors = std::array<double, 3>;  // red, green, blue

struct TimeRecord {
  double ambient = 0;
  double sunPower = 0;  // the record's sun.power
  bool stars = false;
  ChannelFactors outdoor{1, 1, 1};
  std::array<ChannelFactors, 4> tints{};  // darkest shade first
  OrderedMap<std::string> colors;         // bases recoloured in this stage, name -> "#rrggbb"

  const std::string* colourOf(std::string_view name) const;
};

struct LightingDefinition {
  double power = 0;    // default lamp power
  double reach = 1;    // default lamp reach: distance at which a lamp's light has fallen to half
  double wrap = 0;     // how far lamp light wraps around surfaces
  double blocked = 0;  // the share of lamp light that reaches a point in the lamp's shadow
  double edge = 1;     // sharpness of shade-level boundaries
  double bias = 0;
};

struct Palette {
  std::vector<PaletteBase> bases;
  // One record per time stage, in the order of timeStageNames.
  std::array<TimeRecord, 8> times{};
  LightingDefinition lighting;
  std::string defaultTime = "night";

  // The position of the base with this name, if there is one.
  std::optional<int> indexOf(std::string_view name) const;
  // The record of a time stage name; throws std::out_of_range for an unknown stage.
  const TimeRecord& time(std::string_view stage) const;
};

// Screen colours the palette needs: 4 per shaded base, 1 per emissive base.
int colourBudget(const std::vector<PaletteBase>& bases);

// Validates a decoded palette file; `file` names it in messages ("palette.json"). Failures are
// ContentErrors naming the offending path; a budget above 256 fails with "palette needs N colours".
Palette parsePalette(const Json& value, std::string_view file);

}  // namespace nook
