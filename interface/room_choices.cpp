// Settings choices turned into the room's typed choices.
#include "interface/room_choices.h"

namespace nook {

// A season of "now" pins nothing, so the room follows the current season; any other name is kept
// as the pin.
std::optional<std::string> seasonPin(std::string_view season) {
  if (season == "now") return std::nullopt;
  return std::string(season);
}

// Anything but "live" is taken as a preset name, without checking here that such a preset exists.
WeatherChoice weatherChoice(std::string_view choice) {
  if (choice == "live") return LiveWeather{};
  return PresetWeather{std::string(choice)};
}

WeatherChoice weatherChoice(const Settings& settings) {
  // A "custom" choice without a custom record falls back to live weather instead of reaching the
  // preset path with the name "custom".
  if (settings.weather == "custom") {
    if (settings.custom) return customWeather(*settings.custom);
    return LiveWeather{};
  }
  return weatherChoice(settings.weather);
}

WeatherChoice customWeather(const WeatherPreset& custom) { return overrideOf(custom); }

// The four settings fields are passed positionally, so their order must match ViewSettings.
view::ViewSettings viewSettings(const Settings& settings) {
  return view::ViewSettings{settings.fov, settings.turn, settings.smooth, settings.centred};
}

}  // namespace nook
