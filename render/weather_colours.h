// Rain darkens pavements and snow whitens roofs and pavements: the weather's override colours
// for the colour table, rebuilt only when the weather's colour key changes so that slow drifts
// of the live weather do not rebuild the table every frame.
#pragma once

#include <string>

#include "content/palette.h"
#include "environment/weather_state.h"
#include "render/colour_table.h"

namespace nook::render {

// Snow cover in tenths, rain or not, cover in twentieths and the cloud type.
std::string weatherColourKey(const WeatherState& weather);

ColourOverrides weatherOverrideColours(const WeatherState& weather, const Palette& palette);

}  // namespace nook::render
