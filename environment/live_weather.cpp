/*
 * Supplies the live weather generator: hashing and value noise, monthly climate interpolation,
 * spell slots and weighted preset choice, preset blending, and `liveWeather`, which combines them.
 * `liveWeather` finds the current spell's start slot and picks presets for that spell and for the
 * previous one. It blends them over `changeHours`, then shapes temperature, precipitation, cover,
 * fog, snow cover and wind with noise channels, each keyed by its own channel number. Every result
 * depends only on the arguments.
 */
#include "environment/live_weather.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/numbers.h"
#include "environment/time_stage.h"
#include "environment/utc_date.h"

namespace nook {

double weatherHash(double x) {
  const double v = std::sin(127.1 * x + 311.7) * 43758.5453;
  return v - std::floor(v);
}

double smoothstep01(double t) { return t * t * (3 - 2 * t); }

double smoothNoise(double hours, int channel, double instant) {
  // `r` counts periods since the epoch; the hashes of the two neighbouring whole periods are
  // blended by smoothstep, and the 1013-per-channel offset keeps channels apart. Example: hours 6
  // at instant 9 h gives r = 1.5 and w = 0.5, the mean of the hashes of 1 + c and 2 + c.
  const double r = instant / (hours * 3600000);
  const double i = std::floor(r);
  const double w = smoothstep01(r - i);
  const double c = 1013.0 * channel;
  return weatherHash(i + c) * (1 - w) + weatherHash(i + 1 + c) * w;
}

double climateAt(const std::array<double, 12>& monthly, double instant) {
  const UtcDate date = utcDate(instant);
  const std::size_t m = static_cast<std::size_t>(date.month - 1);
  // The day always divides by 31, whatever the month's length, and December blends toward January.
  // For example, March 15 gives March + (April - March) * 15/31.
  const double r = date.day / 31.0;
  return monthly[m] + (monthly[(m + 1) % 12] - monthly[m]) * r;
}

std::int64_t weatherSlot(double instant) { return static_cast<std::int64_t>(std::floor(instant / slotMs)); }

bool startsSpell(std::int64_t slot) {
  // The double modulo keeps negative slots in 0..7, so every eighth slot, before the epoch too,
  // starts a spell; this bounds `spellStart`'s backward loop to seven steps.
  return ((slot % maxSlots) + maxSlots) % maxSlots == 0 ||
         weatherHash(0.731 * static_cast<double>(slot) + 17) < 1 / meanSlots;
}

std::int64_t spellStart(std::int64_t slot) {
  while (!startsSpell(slot)) --slot;
  return slot;
}

double spellWeight(std::string_view name, double temperature, double wet, double wind) {
  const bool cold = temperature < 2;
  // A name not listed keeps a weight of 0.5; the final max turns any negative weight into 0.
  double weight = 0.5;
  if (name == "clear")
    weight = 2.2 * (1 - wet);
  else if (name == "cloudy")
    weight = 1;
  else if (name == "rainy")
    weight = cold ? 0.2 : 6 * wet * wet;
  else if (name == "snowy")
    weight = cold ? 6 * wet * wet : 0;
  else if (name == "stormy")
    weight = temperature > stormAbove ? 0.3 : 0;
  else if (name == "windy")
    weight = std::max(0.0, wind - 2.5) * 0.8;
  else if (name == "foggy")
    weight = temperature < fogBelow ? 0.6 : 0.1;
  return std::max(0.0, weight);
}

std::size_t spellChoice(std::int64_t slot, const ClimateTable& climate, const OrderedMap<WeatherPreset>& presets) {
  const double at = static_cast<double>(slot) * slotMs;
  const double temperature = climateAt(climate.temperature, at);
  const double wet = climateAt(climate.wet, at);
  const double wind = climateAt(climate.wind, at);

  double sum = 0;
  for (const auto& [name, preset] : presets) sum += spellWeight(name, temperature, wet, wind);
  // This is a roulette over the weights in preset order. With weights 1 and 3 and a hash of 0.5, x
  // = 2; subtracting 1 leaves 1, and subtracting 3 goes negative, giving index 1. When every
  // weight is 0, x never drops below 0 and the choice falls to index 0.
  double x = weatherHash(1.913 * static_cast<double>(slot) + 5) * (sum == 0 ? 1 : sum);
  for (std::size_t i = 0; i < presets.size(); ++i) {
    x -= spellWeight(presets[i].first, temperature, wet, wind);
    if (x < 0) return i;
  }
  return 0;
}

WeatherPreset blendWeather(const WeatherPreset& from, const WeatherPreset& to, double t) {
  WeatherPreset out;
  out.cover = lerp(from.cover, to.cover, t);
  out.fog = lerp(from.fog, to.fog, t);
  out.snowCover = lerp(from.snowCover, to.snowCover, t);
  out.wind.speed = lerp(from.wind.speed, to.wind.speed, t);
  // The cloud kind is not blended; it switches at the midpoint.
  out.clouds = t < 0.5 ? from.clouds : to.clouds;
  if (from.precip == to.precip) {
    out.precip = from.precip;
    out.intensity = lerp(from.intensity, to.intensity, t);
  } else if (t < 0.5) {
    // The old precipitation dies away before the new one starts.
    out.precip = from.precip;
    out.intensity = from.intensity * (1 - 2 * t);
  } else {
    out.precip = to.precip;
    out.intensity = to.intensity * (2 * t - 1);
  }
  // `turn` is the signed shortest angle in -180..180: from 350 to 10 gives 20, so halfway the
  // direction is 0, not 180.
  const double turn = std::fmod(std::fmod(to.wind.from - from.wind.from, 360.0) + 540.0, 360.0) - 180.0;
  out.wind.from = std::fmod(from.wind.from + turn * t + 360.0, 360.0);
  return out;
}

WeatherState liveWeather(double instant, const ClimateTable& climate, const OrderedMap<WeatherPreset>& presets,
                         const Location& location) {
  // The preset indexing below needs at least one entry.
  if (presets.empty()) throw std::runtime_error("live weather needs presets");
  const std::int64_t start = spellStart(weatherSlot(instant));
  const WeatherPreset& current = presets[spellChoice(start, climate, presets)].second;
  // The previous spell is found by stepping back from the slot just before this spell's start.
  const WeatherPreset& previous = presets[spellChoice(spellStart(start - 1), climate, presets)].second;
  // `spellAge` is 0 at the spell's start and 1 after `changeHours`; three hours in gives 0.5,
  // which smoothstep leaves at 0.5.
  const double spellAge = (instant - static_cast<double>(start) * slotMs) / (changeHours * 3600000);
  const WeatherPreset r = blendWeather(previous, current, smoothstep01(std::clamp(spellAge, 0.0, 1.0)));

  const double hour = solarHour(instant, location);
  // The daily swing peaks at solar hour 15 and bottoms at hour 3; the 48-hour noise adds up to 2
  // degrees either way.
  const double temperature = climateAt(climate.temperature, instant) + dailySwing * std::sin(tau * (hour - 9) / 24) +
                             4 * (smoothNoise(48, 4, instant) - 0.5);

  const double shower = smoothNoise(showerHours, 3, instant);
  // Shower noise at or below `dryBreak` makes a dry break; otherwise strength is clamped to
  // 0.1..1, so intensity 0.5 with shower 0.6 gives 0.5.
  const double strength =
      r.intensity > 0 && shower > dryBreak ? std::clamp(r.intensity * (0.4 + shower), 0.1, 1.0) : 0.0;
  std::string kind = strength == 0 ? "none" : r.precip;
  if (kind != "none") {
    // Temperature can override the preset's kind: below `snowBelow` it becomes snow, above 4 it
    // becomes rain, and in between it stays as it is.
    if (temperature < snowBelow)
      kind = "snow";
    else if (temperature > 4)
      kind = "rain";
  }

  WeatherState out;
  out.cover = clamp01(r.cover + 0.2 * (smoothNoise(6, 2, instant) - 0.5));
  out.clouds = r.clouds;
  out.intensity = kind == "none" ? 0 : strength;
  out.precip = std::move(kind);
  // Fog is at full strength only between solar hours 4 and 11; at other hours it is cut to 40
  // percent.
  out.fog = clamp01(r.fog * (hour > 4 && hour < 11 ? 1 : 0.4));
  out.temperature = temperature;
  // Below 2 degrees, snow cover is at least the preset's, raised to the snow strength while it
  // snows; otherwise it is half the preset's.
  out.snowCover = temperature < 2 ? std::max(r.snowCover, out.precip == "snow" ? strength : 0.0) : r.snowCover * 0.5;
  // The speed scales with this month's climate wind against `meanWind`, times a noise factor in
  // 0.7..1.3.
  out.wind.speed =
      r.wind.speed * (climateAt(climate.wind, instant) / meanWind) * (0.7 + 0.6 * smoothNoise(5, 8, instant));
  // The direction wanders by up to 30 degrees either way on a 10-hour noise.
  out.wind.from = std::fmod(r.wind.from + 60 * (smoothNoise(10, 9, instant) - 0.5) + 360, 360);
  return out;
}

}  // namespace nook
