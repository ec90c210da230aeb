// The seasons, climate, weather presets and location of the shipped world, read through the
// world parser, for tests that need the real figures.
#pragma once

#include "content/world_definition.h"

namespace nook::test {

// Six northern-hemisphere season starts, twelve monthly climate values running January to
// December, and seven presets. The pinned counts, readings and instants in the weather and season
// tests come from these figures, so changing any value breaks those expectations. The preset order
// matters wherever a spell-choice index is turned back into a name, and the first preset is the
// one a zero-weight tie falls to.
inline const char* nookWorldJson = R"({
  "seasons": [
    {"from": "03-20", "name": "spring", "density": 0.6, "falling": 0,
     "colors": {"treeLeaf": "#a8d070", "treeLeafD": "#f2ccd8"}},
    {"from": "05-01", "name": "summer", "density": 1, "falling": 0,
     "colors": {"treeLeaf": "#7cbc52", "treeLeafD": "#4e8a3a"}},
    {"from": "09-15", "name": "turning", "density": 0.95, "falling": 0.15,
     "colors": {"treeLeaf": "#c8c050", "treeLeafD": "#6a9a3a"}},
    {"from": "10-10", "name": "autumn", "density": 0.7, "falling": 0.6,
     "colors": {"treeLeaf": "#e0a030", "treeLeafD": "#c05828"}},
    {"from": "11-10", "name": "late-autumn", "density": 0.25, "falling": 0.35,
     "colors": {"treeLeaf": "#a87038", "treeLeafD": "#7a4a2a"}},
    {"from": "11-28", "name": "winter", "density": 0, "falling": 0,
     "colors": {"treeLeaf": "#a87038", "treeLeafD": "#7a4a2a"}}
  ],
  "climate": {
    "temperature": [-1, 0.5, 4.5, 8.5, 13, 16, 18, 17.5, 14, 9, 4, 0.5],
    "wet": [0.45, 0.42, 0.45, 0.48, 0.5, 0.45, 0.42, 0.42, 0.52, 0.6, 0.62, 0.5],
    "wind": [3.5, 3.5, 4.3, 4.2, 3.6, 2.6, 2.4, 2.4, 2.6, 3, 3.3, 3.5]
  },
  "weather": {
    "initial": "clear",
    "presets": {
      "clear":  {"cover": 0.05, "clouds": "cumulus", "precip": "none", "intensity": 0, "fog": 0, "snowCover": 0, "wind": {"speed": 2, "from": 250}},
      "cloudy": {"cover": 0.8, "clouds": "stratus", "precip": "none", "intensity": 0, "fog": 0.05, "snowCover": 0, "wind": {"speed": 4, "from": 250}},
      "windy":  {"cover": 0.45, "clouds": "cumulus", "precip": "none", "intensity": 0, "fog": 0, "snowCover": 0, "wind": {"speed": 13, "from": 270}},
      "rainy":  {"cover": 0.9, "clouds": "stratus", "precip": "rain", "intensity": 0.6, "fog": 0.15, "snowCover": 0, "wind": {"speed": 5, "from": 240}},
      "stormy": {"cover": 1, "clouds": "storm", "precip": "rain", "intensity": 1, "fog": 0.2, "snowCover": 0, "wind": {"speed": 17, "from": 260}},
      "snowy":  {"cover": 0.85, "clouds": "stratus", "precip": "snow", "intensity": 0.6, "fog": 0.1, "snowCover": 0.7, "wind": {"speed": 3, "from": 20}},
      "foggy":  {"cover": 0.5, "clouds": "stratus", "precip": "none", "intensity": 0, "fog": 0.75, "snowCover": 0, "wind": {"speed": 1, "from": 250}}
    }
  },
  "location": {"name": "Munich", "latitude": 48.137, "longitude": 11.575}
})";

// The shipped world's place, where the tests check the sun, the moon and the stages.
inline const Location munich{"Munich", 48.137, 11.575};

// Parses the world once, on first use. A function-local static is initialised exactly once, even
// across threads, and the returned reference stays valid for the rest of the program, so tests may
// keep it.
inline const WorldDefinition& nookWorld() {
  // The JSON is parsed together with a source name for the world definition.
  static const WorldDefinition world = parseWorldDefinition(Json::parse(nookWorldJson), "world.json");
  return world;
}

}  // namespace nook::test
