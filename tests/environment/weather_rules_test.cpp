/*
 * Checks the weather rules: how a preset or a partial override lays its set fields over the live
 * state, how two overrides merge, which changes weatherMoved reports, how a wind becomes a vector,
 * how a state and a time-of-day stage map to a summary key and icon, and how the custom-weather
 * choosers build override records from the shown state. Every state starts from the weather
 * helper, so any field a test does not set keeps WeatherState's default.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "environment/weather_choices.h"
#include "environment/weather_state.h"

namespace nook {
namespace {

// Sets only the fields the summary and threshold cases vary. Temperature, snow cover and wind
// direction keep their defaults, and wind speed is 3 unless given.
WeatherState weather(double cover, const char* clouds, const char* precip, double intensity, double fog,
                     double windSpeed = 3) {
  WeatherState w;
  w.cover = cover;
  w.clouds = clouds;
  w.precip = precip;
  w.intensity = intensity;
  w.fog = fog;
  w.wind.speed = windSpeed;
  return w;
}

TEST(WeatherOverride, PresetKeepsTheLiveTemperatureAndMergesWindFieldByField) {
  WeatherState live = weather(0.1, "cumulus", "none", 0, 0);
  live.temperature = 22.5;
  live.wind = {4, 100};
  WeatherPreset snowy;
  snowy.cover = 0.85;
  snowy.clouds = "stratus";
  snowy.precip = "snow";
  snowy.intensity = 0.6;
  snowy.snowCover = 0.7;
  snowy.wind = {3, 20};
  // overrideOf turns the preset into an override. The expectations show that precip is taken as
  // given, the live temperature 22.5 is kept, and the preset's wind {3, 20} replaces the live wind
  // {4, 100}.
  const WeatherState shown = applyOverride(live, overrideOf(snowy));
  EXPECT_EQ(shown.precip, "snow");  // a warm temperature does not turn it into rain
  EXPECT_DOUBLE_EQ(shown.temperature, 22.5);
  EXPECT_EQ(shown.wind, (Wind{3, 20}));

  // Only windFrom is set here, so the live speed 4 stays and every other field, precip included,
  // keeps its live value.
  WeatherOverride onlyFrom;
  onlyFrom.windFrom = 90;
  const WeatherState turned = applyOverride(live, onlyFrom);
  EXPECT_EQ(turned.wind, (Wind{4, 90}));
  EXPECT_EQ(turned.precip, "none");
}

TEST(WeatherOverride, LaterRecordWinsFieldByField) {
  WeatherOverride first;
  first.cover = 0.5;
  first.windSpeed = 2;
  WeatherOverride second;
  second.windSpeed = 9;
  second.fog = 0.3;
  // A field set in second replaces the one in first, and an unset one falls back to first. So
  // cover 0.5 comes from first, windSpeed 9 from second, and precip, set in neither, stays empty.
  const WeatherOverride merged = mergeOverride(first, second);
  EXPECT_EQ(merged.cover, 0.5);
  EXPECT_EQ(merged.windSpeed, 9);
  EXPECT_EQ(merged.fog, 0.3);
  EXPECT_FALSE(merged.precip);
}

// The cases bracket each threshold. A cover change of 0.02 is not reported but 0.03 is, a fog
// change of 0.03 is reported, an intensity change of 0.04 is not but 0.06 is, and snow cover
// rising by 0.06 is. A change of cloud or precipitation kind is reported, while a change to
// temperature and wind alone is not.
TEST(WeatherApply, ThresholdsDecideWhenTheRendererIsTold) {
  const WeatherState last = weather(0.4, "cumulus", "rain", 0.5, 0.2);
  struct Case {
    const char* what;
    WeatherState next;
    bool moved;
  };
  std::vector<Case> cases;
  // Copies last, applies one change and records the expected answer, so each case differs from
  // last only in the fields its lambda touches.
  auto with = [&](const char* what, auto change, bool moved) {
    WeatherState next = last;
    change(next);
    cases.push_back({what, next, moved});
  };
  with(
      "same", [](WeatherState&) {}, false);
  with(
      "cover +0.02", [](WeatherState& w) { w.cover = 0.42; }, false);
  with(
      "cover +0.03", [](WeatherState& w) { w.cover = 0.43; }, true);
  with(
      "fog -0.03", [](WeatherState& w) { w.fog = 0.17; }, true);
  with(
      "intensity +0.04", [](WeatherState& w) { w.intensity = 0.54; }, false);
  with(
      "intensity +0.06", [](WeatherState& w) { w.intensity = 0.56; }, true);
  with(
      "snow +0.06", [](WeatherState& w) { w.snowCover = 0.06; }, true);
  with(
      "clouds", [](WeatherState& w) { w.clouds = "storm"; }, true);
  with(
      "precip", [](WeatherState& w) { w.precip = "snow"; }, true);
  with(
      "temperature and wind",
      [](WeatherState& w) {
        w.temperature = -5;
        w.wind = {20, 10};
      },
      false);
  // The case name is streamed into the failure message so a failing row can be found.
  for (const Case& c : cases) EXPECT_EQ(weatherMoved(last, c.next), c.moved) << c.what;
}

TEST(WindVector, PointsWhereTheWindBlows) {
  // Facing south (180): +z is south, +x is west. A wind from the west blows toward the east (-x).
  const glm::dvec3 fromWest = windVector({5, 270}, 180);
  EXPECT_NEAR(fromWest.x, -5, 1e-12);
  EXPECT_NEAR(fromWest.z, 0, 1e-12);
  EXPECT_EQ(fromWest.y, 0);
  // With the same facing, a wind from the north (0) blows south, which is +z, so z equals the
  // speed 2.
  const glm::dvec3 fromNorth = windVector({2, 0}, 180);
  EXPECT_NEAR(fromNorth.z, 2, 1e-12);
}

// Each row pairs a state and a stage with the expected key, icon and windy flag. Precipitation
// decides the icon first. Fog or stratus cloud without precipitation gives the cloud icon.
// Otherwise the stage picks sun or moon, with dusk and dawn giving the moon. The rows with wind
// speeds 13 and 17 are windy and the one with 10 is not.
TEST(WeatherSummary, WordsAndIcons) {
  struct Case {
    WeatherState w;
    const char* stage;
    const char* key;
    const char* icon;
    bool windy;
  };
  const std::vector<Case> cases = {
      {weather(0.9, "stratus", "snow", 0.3, 0), "day", "now.snow.light", "snow", false},
      {weather(0.9, "stratus", "snow", 0.9, 0), "day", "now.snow.heavy", "snow", false},
      {weather(0.9, "stratus", "rain", 0.6, 0), "day", "now.rain.steady", "rain", false},
      {weather(1, "storm", "rain", 1, 0, 17), "night", "now.storm", "rain", true},
      {weather(0.5, "stratus", "none", 0, 0.75), "day", "now.foggy", "cloud", false},
      {weather(0.1, "cumulus", "none", 0, 0), "dusk", "now.clear", "moon", false},
      {weather(0.3, "cumulus", "none", 0, 0), "morning", "now.partly", "sun", false},
      {weather(0.45, "cumulus", "none", 0, 0, 13), "dawn", "now.partly", "moon", true},
      {weather(0.6, "stratus", "none", 0, 0.5), "day", "now.cloudy", "cloud", false},
      {weather(0.8, "stratus", "none", 0, 0), "day", "now.overcast", "cloud", false},
      {weather(0.1, "cumulus", "none", 0, 0, 10), "day", "now.clear", "sun", false},
  };
  for (const Case& c : cases) {
    const WeatherSummary s = weatherSummary(c.w, c.stage);
    EXPECT_EQ(s.key, c.key);
    EXPECT_EQ(s.icon, c.icon) << c.key;
    EXPECT_EQ(s.windy, c.windy) << c.key;
  }
}

// choosePrecipitation returns a whole record copied from the shown state. Snow chosen from dry
// weather sets intensity and snow cover to 0.6, and choosing none clears both.
TEST(CustomWeather, PrecipitationAndAmountRules) {
  WeatherState dry = weather(0.3, "cumulus", "none", 0, 0);
  const WeatherOverride snow = choosePrecipitation(dry, "snow");
  EXPECT_EQ(snow.precip, "snow");
  EXPECT_EQ(snow.intensity, 0.6);
  EXPECT_EQ(snow.snowCover, 0.6);
  EXPECT_EQ(snow.cover, 0.3);  // a whole record: the other fields as shown
  EXPECT_EQ(snow.windSpeed, 3);

  const WeatherState snowing = applyOverride(dry, snow);
  const WeatherOverride none = choosePrecipitation(snowing, "none");
  EXPECT_EQ(none.intensity, 0);
  EXPECT_EQ(none.snowCover, 0);

  const WeatherState raining = weather(0.9, "stratus", "rain", 0.3, 0);
  // Switching an existing fall from rain to snow keeps its amount, and choosing rain leaves snow
  // cover at 0.
  EXPECT_EQ(choosePrecipitation(raining, "snow").intensity, 0.3);  // keeps the current amount
  EXPECT_EQ(choosePrecipitation(raining, "rain").snowCover, 0);
  // chooseAmount sets intensity, and snow cover follows it only while snow is falling: the raining
  // state keeps 0 and the snowing state reaches 1.
  EXPECT_EQ(chooseAmount(raining, 1).intensity, 1);
  EXPECT_EQ(chooseAmount(raining, 1).snowCover, 0);
  EXPECT_EQ(chooseAmount(snowing, 1).snowCover, 1);
}

// Each single-field chooser changes its own field and copies the rest from the shown state. For
// example, chooseWindSpeed keeps the direction 240 and chooseFog keeps the intensity 0.6.
TEST(CustomWeather, SingleFieldEditsKeepTheRest) {
  WeatherState shown = weather(0.3, "cumulus", "rain", 0.6, 0.1);
  shown.wind = {5, 240};
  EXPECT_EQ(chooseWindSpeed(shown, 14).windSpeed, 14);
  EXPECT_EQ(chooseWindSpeed(shown, 14).windFrom, 240);
  EXPECT_EQ(chooseWindFrom(shown, 315).windSpeed, 5);
  EXPECT_EQ(chooseCover(shown, 1).cover, 1);
  EXPECT_EQ(chooseClouds(shown, "cirrus").clouds, "cirrus");
  EXPECT_EQ(chooseFog(shown, 0.75).fog, 0.75);
  EXPECT_EQ(chooseFog(shown, 0.75).intensity, 0.6);
}

}  // namespace
}  // namespace nook
