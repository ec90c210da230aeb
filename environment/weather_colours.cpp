/*
 * Builds the override colours for wet and snowy weather. weatherColourKey reduces a weather record
 * to a coarse key, and weatherColours turns that key, the palette and the time stage into an
 * ordered map from base name to hex colour. Each recolour starts from the stage's colour for a
 * base, or else the palette's own, mixes it toward the rain or snow colour, and stores it through
 * setColour. Snow is applied after wet, so it replaces the wet entries for pave and asphalt.
 */
#include "environment/weather_colours.h"

#include <algorithm>

#include "core/colour.h"
#include "core/numbers.h"

namespace nook {

namespace {

// An existing name has its value replaced in place, so its position stays the same; only a name
// not yet present is appended, which keeps one entry per name.
void setColour(OrderedMap<std::string>& colours, const std::string& name, std::string hex) {
  for (auto& [key, value] : colours) {
    if (key == name) {
      value = std::move(hex);
      return;
    }
  }
  colours.emplace_back(name, std::move(hex));
}

// The colour under a light of the given per-channel factors.
std::string lightHex(std::string_view hex, const ChannelFactors& light) {
  // A hex that cannot be parsed is treated as black, so the lit result is black too.
  const Rgb colour = parseHex(hex).value_or(Rgb{0, 0, 0});
  Rgb lit{};
  // Each channel is scaled by its factor, rounded half up and clamped to 0..255: 200 under 0.5
  // gives 100, and 200 under 1.4 gives 280, clamped to 255.
  for (int c = 0; c < 3; ++c)
    lit[c] = static_cast<std::uint8_t>(std::clamp(roundHalfUp(colour[c] * light[c]), 0.0, 255.0));
  return toHex(lit);
}

}  // namespace

WeatherColourKey weatherColourKey(const WeatherState& weather) {
  // Snow cover 0.37 gives 0.4, and cloud cover 0.33 gives round(6.6) = 7, so small drifts leave
  // the key equal.
  return WeatherColourKey{roundHalfUp(weather.snowCover * 10) / 10, weather.precip == "rain",
                          static_cast<int>(roundHalfUp(weather.cover * 20)), weather.clouds};
}

OrderedMap<std::string> weatherColours(const WeatherColourKey& key, const Palette& palette, const TimeRecord& stage) {
  OrderedMap<std::string> colours;
  const auto recolour = [&](const char* name, const std::string& towards, double amount) {
    const std::optional<int> index = palette.indexOf(name);
    if (!index) return;
    const PaletteBase& base = palette.bases[static_cast<std::size_t>(*index)];
    const std::string* staged = stage.colourOf(name);
    // Outdoor bases are lit by the stage when the table is built; the others carry their light.
    const std::string lit = base.outdoor ? towards : lightHex(towards, stage.outdoor);
    setColour(colours, name, mixHex(staged ? *staged : base.hex, lit, amount));
  };
  if (key.wet) {
    for (const char* name : {"pave", "asphalt"}) recolour(name, wetColour, wetMix);
  }
  // The rounded snow cover is the mix amount itself: a snow of 0.4 moves each colour 40% of the
  // way toward snow.
  if (key.snow > 0) {
    for (const char* name : {"roof", "roofEdge", "pave", "asphalt"}) recolour(name, snowColour, key.snow);
  }
  return colours;
}

}  // namespace nook
