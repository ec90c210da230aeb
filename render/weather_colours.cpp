/*
 * Makes a weather key and per-name override colours for the palette. Rain mixes pavements 30 %
 * toward a dark colour; snow, rounded to tenths, mixes roofs and pavements toward near-white by
 * that share. Each mix starts from the palette base, so where rain and snow both apply the snow
 * result replaces the wet one.
 */
#include "render/weather_colours.h"

#include <fmt/format.h>

#include "core/colour.h"
#include "core/numbers.h"

namespace nook::render {

namespace {

constexpr const char* wetColour = "#2e2c34";
constexpr double wetMix = 0.3;
constexpr const char* snowColour = "#f6f8ff";

// Snow cover 0.46 gives 4.6, rounds to 5 and returns 0.5.
double snowTenths(const WeatherState& weather) { return roundHalfUp(weather.snowCover * 10) / 10; }

}  // namespace

std::string weatherColourKey(const WeatherState& weather) {
  // Cover goes in twentieths: 0.33 gives 6.6, which rounds to 7.
  return fmt::format("{}|{}|{}|{}", snowTenths(weather), weather.precip == "rain" ? 1 : 0,
                     roundHalfUp(weather.cover * 20), weather.clouds);
}

ColourOverrides weatherOverrideColours(const WeatherState& weather, const Palette& palette) {
  ColourOverrides colours;
  const auto recolour = [&](const char* name, const char* towards, double share) {
    const auto index = palette.indexOf(name);
    // Names the palette lacks get no override.
    if (!index) return;
    colours[name] = mixHex(palette.bases[std::size_t(*index)].hex, towards, share);
  };
  if (weather.precip == "rain") {
    for (const char* name : {"pave", "asphalt"}) recolour(name, wetColour, wetMix);
  }
  // Cover below 0.05 rounds to 0 and adds no snow colours.
  if (const double snow = snowTenths(weather); snow > 0) {
    for (const char* name : {"roof", "roofEdge", "pave", "asphalt"}) recolour(name, snowColour, snow);
  }
  return colours;
}

}  // namespace nook::render
