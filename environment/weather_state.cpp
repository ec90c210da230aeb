/*
 * Resolves a frame's weather. A preset becomes an override with every field present, overrides
 * merge field by field with the later one winning, and applyOverride lays the result over the live
 * weather. weatherMoved compares a new record against the last applied one, and windVector turns
 * the wind into room axes.
 */
#include "environment/weather_state.h"

#include <cmath>

#include "environment/astronomy.h"

namespace nook {

WeatherState defaultWeather() { return WeatherState{}; }

WeatherOverride overrideOf(const WeatherPreset& preset) {
  return WeatherOverride{preset.cover, preset.clouds,    preset.precip,     preset.intensity,
                         preset.fog,   preset.snowCover, preset.wind.speed, preset.wind.from};
}

namespace {

template <class T>
void mergeField(std::optional<T>& into, const std::optional<T>& from) {
  // An absent later field keeps the earlier value; a present one replaces it, even when the two
  // are equal.
  if (from) into = from;
}

template <class T>
void applyField(T& into, const std::optional<T>& from) {
  if (from) into = *from;
}

}  // namespace

WeatherOverride mergeOverride(const WeatherOverride& earlier, const WeatherOverride& later) {
  WeatherOverride out = earlier;
  mergeField(out.cover, later.cover);
  mergeField(out.clouds, later.clouds);
  mergeField(out.precip, later.precip);
  mergeField(out.intensity, later.intensity);
  mergeField(out.fog, later.fog);
  mergeField(out.snowCover, later.snowCover);
  mergeField(out.windSpeed, later.windSpeed);
  mergeField(out.windFrom, later.windFrom);
  return out;
}

WeatherState applyOverride(const WeatherState& base, const WeatherOverride& override) {
  WeatherState out = base;
  applyField(out.cover, override.cover);
  applyField(out.clouds, override.clouds);
  applyField(out.precip, override.precip);
  applyField(out.intensity, override.intensity);
  applyField(out.fog, override.fog);
  applyField(out.snowCover, override.snowCover);
  applyField(out.wind.speed, override.windSpeed);
  applyField(out.wind.from, override.windFrom);
  return out;
}

bool weatherMoved(const WeatherState& last, const WeatherState& next) {
  // Text fields must match exactly, while numbers count as moved only beyond their step: cover
  // going from 0.50 to 0.52 is not a move, but 0.50 to 0.53 is. Temperature and wind are not
  // compared.
  return next.precip != last.precip || next.clouds != last.clouds ||
         std::abs(next.cover - last.cover) > coverApplyStep || std::abs(next.fog - last.fog) > fogApplyStep ||
         std::abs(next.intensity - last.intensity) > intensityApplyStep ||
         std::abs(next.snowCover - last.snowCover) > snowCoverApplyStep;
}

glm::dvec3 windVector(const Wind& wind, double facing) {
  // Adding 180 degrees turns the wind's from direction into the direction it blows toward; only
  // the horizontal parts are scaled by the speed.
  const glm::dvec3 toward = roomDirection(0, wind.from + 180, facing);
  return {toward.x * wind.speed, 0.0, toward.z * wind.speed};
}

}  // namespace nook
