// What the interface does with the weather: the one-line summary of the info card, and the
// custom weather edits, each of which produces a whole new custom record from the weather shown.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "environment/weather_state.h"

namespace nook {

struct WeatherSummary {
  std::string key;     // a message key such as "now.rain.heavy"
  std::string icon;    // "snow", "rain", "cloud", "moon" or "sun"
  bool windy = false;  // shown as "now.windy" with the summary text as its `weather` value
};

WeatherSummary weatherSummary(const WeatherState& weather, std::string_view stage);
// "light" below 0.4, "heavy" above 0.8, else "steady".
std::string_view precipitationAmount(double intensity);

struct NamedValue {
  std::string_view name;
  double value;
};

inline constexpr std::array<NamedValue, 6> windSpeedChoices = {
    {{"calm", 0}, {"light", 2}, {"breeze", 5}, {"windy", 9}, {"strong", 14}, {"gale", 20}}};
inline constexpr std::array<NamedValue, 5> coverChoices = {
    {{"none", 0}, {"few", 0.25}, {"half", 0.5}, {"most", 0.75}, {"overcast", 1}}};
inline constexpr std::array<NamedValue, 5> fogChoices = {
    {{"none", 0}, {"haze", 0.2}, {"mist", 0.45}, {"fog", 0.75}, {"dense", 1}}};
inline constexpr std::array<NamedValue, 3> amountChoices = {{{"light", 0.3}, {"steady", 0.6}, {"heavy", 1}}};
inline constexpr std::array<std::string_view, 4> cloudTypes = {"cumulus", "stratus", "cirrus", "storm"};
inline constexpr std::array<std::string_view, 3> precipitationKinds = {"none", "rain", "snow"};
// The compass of wind directions, row by row; the centre holds the arrow, not a direction.
inline constexpr std::array<NamedValue, 8> windDirectionChoices = {
    {{"nw", 315}, {"n", 0}, {"ne", 45}, {"w", 270}, {"e", 90}, {"sw", 225}, {"s", 180}, {"se", 135}}};

// The custom record (every field but the temperature) that shows `shown`.
WeatherOverride customRecord(const WeatherState& shown);
// Edits of the weather shown; each answers the whole new custom record.
WeatherOverride choosePrecipitation(const WeatherState& shown, std::string_view precip);
WeatherOverride chooseAmount(const WeatherState& shown, double amount);
WeatherOverride chooseWindSpeed(const WeatherState& shown, double speed);
WeatherOverride chooseWindFrom(const WeatherState& shown, double from);
WeatherOverride chooseCover(const WeatherState& shown, double cover);
WeatherOverride chooseClouds(const WeatherState& shown, std::string_view clouds);
WeatherOverride chooseFog(const WeatherState& shown, double fog);

}  // namespace nook
