/*
 * Tests Environment, which turns a world, the room's facing and the lamp states into typed events
 * (sky, env, season, weather, wind, clock) as time passes or the user sets the clock, season,
 * weather, wind, lights, switches or the sky's own place. Two helpers reduce events to short names
 * or find the first event of a type, so tests can check both order and content. Most tests start
 * the environment at a July midday, call one setter, then check the returned events and the
 * getters. They pin that an own sky place moves the sun and stage while weather, wind and season
 * keep following the world's place and the real instant.
 */
#include "environment/environment.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "environment/live_weather.h"
#include "environment/seasons.h"
#include "environment/time_stage.h"
#include "nook_world.h"
#include "test_time.h"

namespace nook {
namespace {

using test::nookWorld;
using test::utc;

// The kinds of events in order, as short names.
std::vector<std::string> kinds(const EnvironmentEvents& events) {
  std::vector<std::string> out;
  for (const EnvironmentEvent& e : events) {
    // Any alternative not matched above falls through to "clock", so an unlisted event type would
    // also be named "clock".
    out.push_back(std::visit(
        [](const auto& v) -> std::string {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, SkyChanged>) return "sky";
          if constexpr (std::is_same_v<T, EnvChanged>) return "env";
          if constexpr (std::is_same_v<T, SeasonApplied>) return "season";
          if constexpr (std::is_same_v<T, WeatherApplied>) return "weather";
          if constexpr (std::is_same_v<T, WindChanged>) return "wind";
          return "clock";
        },
        e));
  }
  return out;
}

template <class T>
const T* find(const EnvironmentEvents& events) {
  // Returns the first event holding a T, or nullptr; tests use the pointer both as a presence
  // check and to read the event.
  for (const EnvironmentEvent& e : events)
    if (const T* found = std::get_if<T>(&e)) return found;
  return nullptr;
}

EnvSnapshot lampsOff() {
  EnvSnapshot env;
  // Floor is the second lamp, which is why a later test reads lights[1].
  env.lights = {{"desk", false}, {"floor", false}, {"ceiling", false}};
  return env;
}

const double july = utc(2024, 7, 15, 12);  // midday: the stage is "day"

TEST(Environment, StartAppliesEverythingInOrder) {
  Environment environment(&nookWorld(), 180, lampsOff());
  const EnvironmentEvents events = environment.start(july);
  // The first env event comes before any sky is known and so reports "night"; the second, after
  // the sky, reports "day".
  const std::vector<std::string> expected = {"env", "season", "sky", "env", "weather", "wind", "clock"};
  EXPECT_EQ(kinds(events), expected);
  EXPECT_EQ(std::get<EnvChanged>(events[0]).env.time, "night");  // before the first sky
  EXPECT_EQ(std::get<EnvChanged>(events[3]).env.time, "day");
  EXPECT_EQ(std::get<SeasonApplied>(events[1]).name, "summer");
  EXPECT_EQ(environment.stage(), "day");
  EXPECT_EQ(environment.weather(),
            liveWeather(july, nookWorld().climate, nookWorld().weather.presets, nookWorld().location));
  const ClockTicked& clock = std::get<ClockTicked>(events.back());
  EXPECT_DOUBLE_EQ(clock.instant, july);
  EXPECT_DOUBLE_EQ(clock.solarHour, solarHour(july, nookWorld().location));
}

TEST(Environment, QuietFramesOnlyMoveSkyWindAndClock) {
  Environment environment(&nookWorld(), 180, lampsOff());
  environment.start(july);
  const std::vector<std::string> expected = {"sky", "wind", "clock"};
  // Sixteen milliseconds later nothing but sky, wind and clock moves, so no env, season or weather
  // event is sent.
  EXPECT_EQ(kinds(environment.update(july + 16)), expected);
}

TEST(Environment, ClockOverrideMovesOnlyTheSkyAndClocks) {
  Environment environment(&nookWorld(), 180, lampsOff());
  environment.start(july);
  const double midnight = utc(2024, 7, 15, 0);
  const EnvironmentEvents events = environment.setClock(midnight, july);
  EXPECT_EQ(environment.stage(), "night");
  EXPECT_DOUBLE_EQ(environment.now(july), midnight);
  ASSERT_TRUE(find<EnvChanged>(events));
  EXPECT_EQ(find<EnvChanged>(events)->env.time, "night");
  EXPECT_DOUBLE_EQ(find<ClockTicked>(events)->instant, midnight);
  // Only the clock is overridden; setClock with nullopt returns now() and the stage to the real
  // instant.
  EXPECT_FALSE(find<WeatherApplied>(events));  // the weather still follows the real instant
  environment.setClock(std::nullopt, july);
  EXPECT_DOUBLE_EQ(environment.now(july), july);
  EXPECT_EQ(environment.stage(), "day");
}

TEST(Environment, LightsAndSwitchesAnnounceBeforeTheUpdate) {
  Environment environment(&nookWorld(), 180, lampsOff());
  environment.start(july);
  // Switches stay empty until the first setSwitch creates them.
  EXPECT_FALSE(environment.env().switches);
  EnvironmentEvents events = environment.setLight("floor", true, july);
  ASSERT_EQ(kinds(events).front(), "env");
  EXPECT_EQ(std::get<EnvChanged>(events.front()).env.lights[1], (std::pair<std::string, bool>{"floor", true}));
  events = environment.setSwitch("door", true, july);
  ASSERT_TRUE(environment.env().switches);
  EXPECT_EQ(*findIn(*environment.env().switches, "door"), true);
  EXPECT_EQ(kinds(events).front(), "env");
}

TEST(Environment, PinnedSeasonMovesTheWeatherCalendar) {
  Environment environment(&nookWorld(), 180, lampsOff());
  environment.start(july);
  const EnvironmentEvents events = environment.setSeason("winter", july);
  ASSERT_TRUE(find<SeasonApplied>(events));
  EXPECT_EQ(find<SeasonApplied>(events)->season->name, "winter");
  EXPECT_EQ(environment.season(july), "winter");
  // Pinning winter moves the weather calendar to 2025-02-20 12:00, and the weather is computed for
  // that instant instead of July.
  EXPECT_DOUBLE_EQ(environment.calendar(july), utc(2025, 2, 20, 12));
  const WeatherState winter =
      liveWeather(utc(2025, 2, 20, 12), nookWorld().climate, nookWorld().weather.presets, nookWorld().location);
  EXPECT_DOUBLE_EQ(environment.weather().temperature, winter.temperature);

  // The same pin again is applied again (and announced), once.
  EXPECT_TRUE(find<SeasonApplied>(environment.setSeason("winter", july)));
  // Setting the same pin again is announced again, but the next update does not repeat it.
  EXPECT_FALSE(find<SeasonApplied>(environment.update(july)));
}

TEST(Environment, UnknownPinnedSeasonGivesNoSeason) {
  Environment environment(&nookWorld(), 180, lampsOff());
  environment.start(july);
  const EnvironmentEvents events = environment.setSeason("monsoon", july);
  ASSERT_TRUE(find<SeasonApplied>(events));
  EXPECT_EQ(find<SeasonApplied>(events)->season, nullptr);
  EXPECT_FALSE(find<SeasonApplied>(events)->name);
  // An unknown name is announced with no season and no name, and the calendar stays on the real
  // instant; clearing the pin brings summer back.
  EXPECT_DOUBLE_EQ(environment.calendar(july), july);
  EXPECT_TRUE(find<SeasonApplied>(environment.setSeason(std::nullopt, july)));
  EXPECT_EQ(environment.season(july), "summer");
}

TEST(Environment, WeatherOverrideKeepsTheLiveTemperature) {
  Environment environment(&nookWorld(), 180, lampsOff());
  environment.start(july);
  const double liveTemperature = environment.weather().temperature;
  const EnvironmentEvents events =
      environment.setWeather(overrideOf(*findIn(nookWorld().weather.presets, "snowy")), july);
  ASSERT_TRUE(find<WeatherApplied>(events));
  EXPECT_EQ(find<WeatherApplied>(events)->weather.precip, "snow");
  EXPECT_DOUBLE_EQ(environment.weather().temperature, liveTemperature);
  // The override takes the snowy preset's snow and a snow cover of 0.7, but keeps the live
  // temperature.
  EXPECT_DOUBLE_EQ(environment.weather().snowCover, 0.7);

  environment.setWind(14, 90, july);
  // Setting the wind keeps the weather override in place.
  EXPECT_EQ(environment.wind(), (Wind{14, 90}));
  EXPECT_EQ(environment.weather().precip, "snow");
  EXPECT_NEAR(environment.state().wind.x, 14, 1e-9);  // from the east toward the west: +x facing south

  // Back to live weather.
  ASSERT_TRUE(find<WeatherApplied>(environment.setWeather(std::nullopt, july)));
  EXPECT_FALSE(environment.weatherOverride());
  EXPECT_EQ(environment.weather(),
            liveWeather(july, nookWorld().climate, nookWorld().weather.presets, nookWorld().location));
}

TEST(Environment, AnOwnSkyPlaceMovesTheSunTheStageAndTheWindowsOnly) {
  // 2024-06-21 03:00 UTC is 12:00 in Tokyo, about noon there, and 05:00 in Munich, where the
  // sun has just risen.
  const double instant = utc(2024, 6, 21, 3);
  const Location tokyo{"Tokyo", 35.6544, 139.7447};
  Environment room(&nookWorld(), 180, lampsOff());
  Environment own(&nookWorld(), 180, lampsOff());
  room.start(instant);
  own.start(instant);
  const EnvironmentEvents events = own.setSkyLocation(tokyo, instant);
  EXPECT_EQ(room.stage(), "sunrise");
  EXPECT_EQ(own.stage(), "day");
  ASSERT_TRUE(find<EnvChanged>(events));
  EXPECT_EQ(find<EnvChanged>(events)->env.time, "day");
  EXPECT_GT(own.state().sky->sun.altitude, 70);
  // The solar hour is the UTC hour plus the longitude over 15: 3 + 139.7447 / 15, about 12.3.
  EXPECT_NEAR(find<ClockTicked>(events)->solarHour, 3 + 139.7447 / 15, 1e-9);
  EXPECT_FALSE(find<WeatherApplied>(events)) << "the weather does not move with the sky";
  // The world's location is kept; only skyLocation changes, and clearing it brings back the room's
  // sunrise.
  EXPECT_EQ(own.location().name, nookWorld().location.name);
  EXPECT_EQ(own.skyLocation().name, "Tokyo");

  own.setSkyLocation(std::nullopt, instant);
  EXPECT_EQ(own.stage(), "sunrise");
  EXPECT_EQ(own.skyLocation().latitude, nookWorld().location.latitude);
}

TEST(Environment, WeatherAndSeasonsKeepTheWorldsPlaceUnderAnyOwnSky) {
  // Sydney's winter is the room's summer: the season chips keep their meaning in the south.
  const Location sydney{"Sydney", -33.8667, 151.2167};
  const Location buenosAires{"Buenos Aires", -34.6, -58.45};
  for (const Location& place : {sydney, buenosAires}) {
    Environment room(&nookWorld(), 180, lampsOff());
    Environment own(&nookWorld(), 180, lampsOff());
    own.setSkyLocation(place, july);
    // Checks every 7 hours through July that weather, wind and season match the room's exactly.
    for (double t = utc(2024, 7, 1); t < utc(2024, 8, 1); t += 7 * hourMs) {
      room.update(t);
      own.update(t);
      ASSERT_EQ(own.weather(), room.weather()) << place.name << " " << t;
      ASSERT_EQ(own.state().wind, room.state().wind);
      ASSERT_EQ(own.season(t), room.season(t));
    }
    EXPECT_EQ(own.season(july), "summer");
  }
}

TEST(Environment, WithoutAWorld) {
  // With no world the location falls back to latitude 48.137, the weather to defaultWeather, and
  // the season is announced with no name.
  Environment environment(nullptr, 180, lampsOff());
  const EnvironmentEvents events = environment.start(july);
  EXPECT_EQ(environment.location().latitude, 48.137);
  EXPECT_EQ(environment.weather(), defaultWeather());
  ASSERT_TRUE(find<SeasonApplied>(events));
  EXPECT_FALSE(find<SeasonApplied>(events)->name);
  EXPECT_DOUBLE_EQ(environment.calendar(july), july);
}

}  // namespace
}  // namespace nook
