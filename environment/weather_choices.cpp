/*
 * Builds the info card's weather summary and turns each interface edit into a whole custom record.
 * customRecord copies the shown weather, and each choose function replaces one field. The
 * precipitation edits also keep intensity and snow cover consistent.
 */
#include "environment/weather_choices.h"

namespace nook {

namespace {

constexpr double steadyAmount = 0.6;

bool aroundDarkness(std::string_view stage) { return stage == "night" || stage == "dusk" || stage == "dawn"; }

}  // namespace

std::string_view precipitationAmount(double intensity) {
  if (intensity < 0.4) return "light";
  if (intensity > 0.8) return "heavy";
  return "steady";
}

// Precipitation wins over fog and fog over cover, so snow in fog reads as snow. Example: no
// precipitation, fog 0.3 and cover 0.3 give now.partly, with a moon icon at night, dusk or dawn.
WeatherSummary weatherSummary(const WeatherState& weather, std::string_view stage) {
  WeatherSummary out;
  // Strictly above 10: the windy choice (9) does not count, strong (14) does.
  out.windy = weather.wind.speed > 10;
  if (weather.precip == "snow") {
    out.key = "now.snow." + std::string(precipitationAmount(weather.intensity));
    out.icon = "snow";
  } else if (weather.precip == "rain") {
    out.key =
        weather.clouds == "storm" ? "now.storm" : "now.rain." + std::string(precipitationAmount(weather.intensity));
    out.icon = "rain";
  } else if (weather.fog > 0.5) {
    out.key = "now.foggy";
    out.icon = "cloud";
  } else if (weather.cover < 0.5) {
    out.key = weather.cover < 0.2 ? "now.clear" : "now.partly";
    out.icon = aroundDarkness(stage) ? "moon" : "sun";
  } else {
    out.key = weather.cover < 0.8 ? "now.cloudy" : "now.overcast";
    out.icon = "cloud";
  }
  return out;
}

WeatherOverride customRecord(const WeatherState& shown) {
  return WeatherOverride{shown.cover, shown.clouds,    shown.precip,     shown.intensity,
                         shown.fog,   shown.snowCover, shown.wind.speed, shown.wind.from};
}

WeatherOverride choosePrecipitation(const WeatherState& shown, std::string_view precip) {
  WeatherOverride out = customRecord(shown);
  out.precip = std::string(precip);
  // Choosing none zeroes intensity. Rain to snow keeps the shown intensity, and a shown intensity
  // of 0 starts at 0.6.
  const double intensity = precip == "none" ? 0 : (shown.intensity == 0 ? steadyAmount : shown.intensity);
  out.intensity = intensity;
  // Snow cover follows the snow intensity, and any other kind clears it.
  out.snowCover = precip == "snow" ? intensity : 0;
  return out;
}

WeatherOverride chooseAmount(const WeatherState& shown, double amount) {
  WeatherOverride out = customRecord(shown);
  out.intensity = amount;
  // Snow cover follows the amount only while the shown precipitation is snow.
  out.snowCover = shown.precip == "snow" ? amount : 0;
  return out;
}

WeatherOverride chooseWindSpeed(const WeatherState& shown, double speed) {
  WeatherOverride out = customRecord(shown);
  out.windSpeed = speed;
  return out;
}

WeatherOverride chooseWindFrom(const WeatherState& shown, double from) {
  WeatherOverride out = customRecord(shown);
  out.windFrom = from;
  return out;
}

WeatherOverride chooseCover(const WeatherState& shown, double cover) {
  WeatherOverride out = customRecord(shown);
  out.cover = cover;
  return out;
}

WeatherOverride chooseClouds(const WeatherState& shown, std::string_view clouds) {
  WeatherOverride out = customRecord(shown);
  out.clouds = std::string(clouds);
  return out;
}

WeatherOverride chooseFog(const WeatherState& shown, double fog) {
  WeatherOverride out = customRecord(shown);
  out.fog = fog;
  return out;
}

}  // namespace nook
