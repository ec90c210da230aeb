#include "environment/weather_colours.h"

#include "core/colour.h"
#include "core/numbers.h"

namespace nook {

namespace {

void setColour(OrderedMap<std::string>& colours, const std::string& name, std::string hex) {
  for (auto& [key, value] : colours) {
    if (key == name) {
      value = std::move(hex);
      return;
    }
  }
  colours.emplace_back(name, std::move(hex));
}

}  // namespace

WeatherColourKey weatherColourKey(const WeatherState& weather) {
  return WeatherColourKey{roundHalfUp(weather.snowCover * 10) / 10, weather.precip == "rain",
                          static_cast<int>(roundHalfUp(weather.cover * 20)), weather.clouds};
}

OrderedMap<std::string> weatherColours(const WeatherColourKey& key, const Palette& palette) {
  OrderedMap<std::string> colours;
  const auto recolour = [&](const char* name, const char* towards, double amount) {
    const std::optional<int> index = palette.indexOf(name);
    if (!index) return;
    const std::string& base = palette.bases[static_cast<std::size_t>(*index)].hex;
    setColour(colours, name, mixHex(base, towards, amount));
  };
  if (key.wet) {
    for (const char* name : {"pave", "asphalt"}) recolour(name, wetColour, wetMix);
  }
  if (key.snow > 0) {
    for (const char* name : {"roof", "roofEdge", "pave", "asphalt"}) recolour(name, snowColour, key.snow);
  }
  return colours;
}

}  // namespace nook
