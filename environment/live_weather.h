// The live weather generator: a pure function of the instant, the world's monthly climate, its
// weather presets and its location, so every running copy shows the same weather at the same
// instant. Twelve-hour slots group into spells; each spell picks a preset by climate-weighted
// chance, blends in from the previous spell over six hours, and smooth noise adds showers,
// passing clouds, the daily temperature swing and wind variation.
#pragma once

#include <cstdint>
#include <string_view>

#include "content/world_definition.h"
#include "environment/weather_state.h"

namespace nook {

inline constexpr double slotHours = 12;
inline constexpr double meanSlots = 4;       // a slot starts a new spell when its hash is below 1/4
inline constexpr std::int64_t maxSlots = 8;  // every eighth slot always starts a new spell
inline constexpr double changeHours = 6;
inline constexpr double showerHours = 3;
inline constexpr double dryBreak = 0.3;
inline constexpr double stormAbove = 14;
inline constexpr double meanWind = 3.1;
inline constexpr double dailySwing = 4;
inline constexpr double snowBelow = 1;
inline constexpr double fogBelow = 8;

inline constexpr double slotMs = slotHours * 3600000;

// fract(sin(127.1 x + 311.7) * 43758.5453), in 0..1.
double weatherHash(double x);
double smoothstep01(double t);
// Value noise with period `hours`, channel `channel`, at the instant; in 0..1.
double smoothNoise(double hours, int channel, double instant);

// A climate value interpolated between this month's mean and the next month's by the UTC day.
double climateAt(const std::array<double, 12>& monthly, double instant);

std::int64_t weatherSlot(double instant);
bool startsSpell(std::int64_t slot);
// The nearest spell-starting slot at or before `slot`.
std::int64_t spellStart(std::int64_t slot);

// Index into `presets` of the preset picked for the spell that starts at `slot`; presets must
// not be empty.
std::size_t spellChoice(std::int64_t slot, const ClimateTable& climate, const OrderedMap<WeatherPreset>& presets);
// The weight of a preset name in a month of temperature T, wetness W and wind V.
double spellWeight(std::string_view name, double temperature, double wet, double wind);

// Weather record `from` turning into `to`; t in 0..1.
WeatherPreset blendWeather(const WeatherPreset& from, const WeatherPreset& to, double t);

// Fails with "live weather needs presets" when there are none.
WeatherState liveWeather(double instant, const ClimateTable& climate, const OrderedMap<WeatherPreset>& presets,
                         const Location& location);

}  // namespace nook
