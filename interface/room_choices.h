// The settings record's choices as the room takes them: the season pin ("now" means none), the
// weather choice ("live", a preset, or the custom record with its wind) and the view settings
// (no fov means the room's own). Applying settings, the sheets and a reset all go through these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "records/settings.h"
#include "room/weather_choice.h"
#include "view/viewer.h"

namespace nook {

std::optional<std::string> seasonPin(std::string_view season);
// A weather choice of the world sheet ("live" or a preset name).
WeatherChoice weatherChoice(std::string_view choice);
// The record's choice; "custom" is the custom record, or the live weather when there is none.
WeatherChoice weatherChoice(const Settings& settings);
// The custom record of the advanced sheet as the room lays it over the live weather.
WeatherChoice customWeather(const WeatherPreset& custom);
view::ViewSettings viewSettings(const Settings& settings);

}  // namespace nook
