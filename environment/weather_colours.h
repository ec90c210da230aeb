// Wet and snowy pavements and roofs. The weather's colour key rounds snow cover to tenths and
// cloud cover to twentieths, so slow drifts of the live weather do not rebuild the colour table
// every frame; the override colours are built again only when the key changes.
#pragma once

#include <string>

#include "content/ordered_map.h"
#include "content/palette.h"
#include "environment/weather_state.h"

namespace nook {

inline constexpr const char* wetColour = "#2e2c34";
inline constexpr double wetMix = 0.3;
inline constexpr const char* snowColour = "#f6f8ff";

struct WeatherColourKey {
  double snow = 0;   // snow cover in tenths: round(snowCover x 10) / 10
  bool wet = false;  // it rains
  int cover = 0;     // round(cover x 20)
  std::string clouds;

  bool operator==(const WeatherColourKey&) const = default;
};

WeatherColourKey weatherColourKey(const WeatherState& weather);

// Base name -> override colour for the time stage `stage`: when wet, "pave" and "asphalt"
// darkened; then, with snow, "roof", "roofEdge", "pave" and "asphalt" whitened by the snow (snow
// wins). A base the stage recolours (the roofs' tone through the day) starts from the stage's
// colour, and a base the stage's outdoor light does not reach is whitened toward snow already lit
// by that light, so snowy roofs are white by day and dim blue by night. The colours win over the
// stage's own. Bases the palette lacks are skipped.
OrderedMap<std::string> weatherColours(const WeatherColourKey& key, const Palette& palette, const TimeRecord& stage);

}  // namespace nook
