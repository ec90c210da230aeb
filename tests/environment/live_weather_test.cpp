/*
 * Pins the live weather model against the shipped world's figures: hashed noise, monthly climate
 * interpolation, half-day weather slots grouped into spells, a climate-weighted preset choice for
 * each spell, and the blend between neighbouring spells. Most expected numbers come from the JSON
 * in nook_world.h, so editing a climate value or a preset there moves the spell counts and the
 * mid-July readings. The helpers send each instant through the same world, so every case can be
 * repeated.
 */
#include "environment/live_weather.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "nook_world.h"
#include "test_time.h"

namespace nook {
namespace {

using test::nookWorld;
using test::utc;

// Sends one instant through liveWeather with the shipped climate, presets and location, so the
// result depends only on the instant.
WeatherState liveAt(double instant) {
  const WorldDefinition& world = nookWorld();
  return liveWeather(instant, world.climate, world.weather.presets, world.location);
}

// spellChoice returns an index into the presets in their listed order, and the pair's first
// element is the preset's name.
const std::string& spellName(std::int64_t slot) {
  const WorldDefinition& world = nookWorld();
  return world.weather.presets[spellChoice(slot, world.climate, world.weather.presets)].first;
}

// Sweeps negative and positive arguments: the hash must stay in [0, 1), while the smoothed noise
// may reach 1 itself.
TEST(WeatherNoise, HashAndNoiseStayInUnitRange) {
  for (int i = -50; i < 50; ++i) {
    const double h = weatherHash(i * 7.31);
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 1);
    const double n = smoothNoise(3, i % 10, utc(2024, 1, 1) + i * 1234567.0);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 1);
  }
}

TEST(WeatherNoise, NoiseMeetsTheLatticeHashAtWholePeriods) {
  const double period = 3 * 3600000.0;
  // At a whole multiple of the three-hour period, the noise must equal the lattice hash exactly,
  // which fixes where the lattice points lie; the hashed argument is pinned as written.
  EXPECT_DOUBLE_EQ(smoothNoise(3, 2, 5 * period), weatherHash(5 + 2026));
  // Continuous across a lattice point.
  EXPECT_NEAR(smoothNoise(3, 2, 5 * period - 1), smoothNoise(3, 2, 5 * period + 1), 1e-6);
}

TEST(Climate, InterpolatesTowardNextMonthByDay) {
  const ClimateTable& climate = nookWorld().climate;
  // Each month blends toward the next by day number over month length. On 15 July that is 18 +
  // (17.5 − 18)·15/31 ≈ 17.76. On 31 December the full step lands on January's −1.
  EXPECT_DOUBLE_EQ(climateAt(climate.temperature, utc(2024, 7, 15)), 18 + (17.5 - 18) * 15 / 31.0);
  EXPECT_DOUBLE_EQ(climateAt(climate.temperature, utc(2024, 12, 31)), 0.5 + (-1 - 0.5) * 1.0);
}

TEST(WeatherSlots, SlotOfNewYear2024) {
  // Slots are half days counted from the 1970 epoch. 2024-01-01 is 19723 days on, so it is slot
  // 39446; noon adds one, and a millisecond earlier falls back one.
  EXPECT_EQ(weatherSlot(utc(2024, 1, 1)), 39446);
  EXPECT_EQ(weatherSlot(utc(2024, 1, 1) - 1), 39445);
  EXPECT_EQ(weatherSlot(utc(2024, 1, 1, 12)), 39447);
  // Negative instants floor rather than truncate, so −1 ms is slot −1, not 0.
  EXPECT_EQ(weatherSlot(-1), -1);
}

TEST(WeatherSlots, EveryEighthSlotStartsASpell) {
  // Every multiple of eight slots, negatives included, opens a spell, and spellStart never reaches
  // back more than seven slots. Other slots open spells too, which is why 2024 holds far more than
  // 732/8 spells.
  for (std::int64_t k = -64; k <= 64; k += 8) EXPECT_TRUE(startsSpell(k)) << k;
  for (std::int64_t k = 39400; k < 39500; ++k) {
    EXPECT_LE(k - spellStart(k), 7);
    EXPECT_TRUE(startsSpell(spellStart(k)));
  }
}

TEST(WeatherSpells, Spells2024AndTheirPresets) {
  std::map<std::string, int> byPreset;
  int spells = 0;
  // Walks all 732 half-day slots of 2024 and counts each spell by the preset chosen at its opening
  // slot.
  for (std::int64_t k = weatherSlot(utc(2024, 1, 1)); k < weatherSlot(utc(2025, 1, 1)); ++k) {
    if (!startsSpell(k)) continue;
    ++spells;
    ++byPreset[spellName(k)];
  }
  EXPECT_EQ(spells, 263);
  // The seven counts sum to 263, so every spell in the year maps to one of the shipped presets.
  const std::map<std::string, int> expected = {{"clear", 75}, {"rainy", 69}, {"cloudy", 65}, {"windy", 22},
                                               {"snowy", 14}, {"foggy", 11}, {"stormy", 7}};
  EXPECT_EQ(byPreset, expected);
}

TEST(WeatherSpells, WeightsFollowTheClimate) {
  struct Case {
    const char* name;
    double t, w, v, weight;
  };
  // Each case gives temperature, wet, wind and the expected weight. Rainy drops to 0.2 at 1
  // degree. Snowy weighs 1.5 at 1 degree and nothing at 2. Stormy weighs 0.3 at 14.5 and nothing
  // at 14. Windy weighs nothing at wind 2 and 1.2 at 4. Foggy falls from 0.6 at 7 to 0.1 at 8. The
  // unlisted name hail gets 0.5, and wet 1.5 zeroes clear.
  for (const Case& c : {Case{"clear", 10, 0.5, 3, 1.1}, Case{"cloudy", 10, 0.5, 3, 1}, Case{"rainy", 10, 0.5, 3, 1.5},
                        Case{"rainy", 1, 0.5, 3, 0.2}, Case{"snowy", 1, 0.5, 3, 1.5}, Case{"snowy", 2, 0.5, 3, 0},
                        Case{"stormy", 14.5, 0.5, 3, 0.3}, Case{"stormy", 14, 0.5, 3, 0}, Case{"windy", 10, 0.5, 2, 0},
                        Case{"windy", 10, 0.5, 4, 1.2}, Case{"foggy", 7, 0.5, 3, 0.6}, Case{"foggy", 8, 0.5, 3, 0.1},
                        Case{"hail", 7, 0.5, 3, 0.5}, Case{"clear", 10, 1.5, 3, 0}}) {
    EXPECT_NEAR(spellWeight(c.name, c.t, c.w, c.v), c.weight, 1e-12) << c.name;
  }
}

TEST(WeatherSpells, ZeroWeightsPickTheFirstPreset) {
  OrderedMap<WeatherPreset> presets = {{"stormy", {}}, {"snowy", {}}};
  ClimateTable mild;
  mild.temperature.fill(10);
  // At 10 degrees both stormy and snowy weigh zero according to the cases above, so the all-zero
  // tie falls to index 0.
  EXPECT_EQ(spellChoice(39446, mild, presets), 0u);
}

TEST(LiveWeather, MidJuly2024AtMidnight) {
  const std::int64_t start = spellStart(weatherSlot(utc(2024, 7, 15)));
  EXPECT_EQ(spellName(start), "rainy");
  EXPECT_EQ(spellName(spellStart(start - 1)), "cloudy");
  // Midnight on 15 July lies in a rainy spell that follows a cloudy one. Intensity 0.81 exceeds
  // the rainy preset's 0.6, and the temperature sits below the July climate value of about 17.76,
  // so these pinned figures cover more than a copy of the preset.
  const WeatherState w = liveAt(utc(2024, 7, 15));
  EXPECT_EQ(w.precip, "rain");
  EXPECT_NEAR(w.intensity, 0.81, 0.01);
  EXPECT_NEAR(w.cover, 0.95, 0.01);
  EXPECT_NEAR(w.temperature, 14.8, 0.05);
}

TEST(LiveWeather, SameInstantSameWeather) {
  for (double t : {utc(2024, 1, 3, 7), utc(2024, 7, 15), utc(1999, 12, 31, 23, 59, 59)}) {
    // Repeated calls for one instant must compare equal, including an instant well before 2024.
    EXPECT_EQ(liveAt(t), liveAt(t));
  }
}

TEST(LiveWeather, PrecipitationKindRules) {
  const WorldDefinition& world = nookWorld();
  int snowBetween = 0;
  int rainBetween = 0;
  // Half-hour steps over the whole leap year give 366 × 48 = 17568 samples.
  for (double t = utc(2024, 1, 1); t < utc(2025, 1, 1); t += 1800000) {
    const WeatherState w = liveAt(t);
    if (w.precip == "none") {
      EXPECT_EQ(w.intensity, 0) << t;
    } else {
      EXPECT_GE(w.intensity, 0.1) << t;
    }
    if (w.precip == "rain") {
      EXPECT_GE(w.temperature, 1) << t;
    }
    if (w.precip == "snow") {
      EXPECT_LE(w.temperature, 4) << t;
    }
    // Rain needs at least 1 degree and snow at most 4, so only in that overlap can either kind
    // appear. There the kind must come from the current spell or the one before it, since those
    // two are blended.
    if (w.precip != "none" && w.temperature >= 1 && w.temperature <= 4) {
      // Between 1 and 4 degrees the blended spell's own kind stays.
      const std::int64_t start = spellStart(weatherSlot(t));
      const WeatherPreset& current =
          world.weather.presets[spellChoice(start, world.climate, world.weather.presets)].second;
      const WeatherPreset& previous =
          world.weather.presets[spellChoice(spellStart(start - 1), world.climate, world.weather.presets)].second;
      EXPECT_TRUE(w.precip == current.precip || w.precip == previous.precip) << t;
      (w.precip == "snow" ? snowBetween : rainBetween) += 1;
    }
  }
  // Fails if the sampled year never reaches the overlap band, which would leave the check above
  // untested.
  EXPECT_GT(snowBetween + rainBetween, 0);
}

TEST(LiveWeather, NeedsPresets) {
  const WorldDefinition& world = nookWorld();
  try {
    // An empty preset list must throw runtime_error with this exact message instead of choosing an
    // index.
    liveWeather(0, world.climate, {}, world.location);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "live weather needs presets");
  }
}

TEST(BlendWeather, MixesAndHandsOverAtHalfway) {
  WeatherPreset rain;
  rain.precip = "rain";
  rain.intensity = 0.8;
  rain.clouds = "stratus";
  rain.cover = 1;
  rain.wind = {10, 350};
  WeatherPreset snow;
  snow.precip = "snow";
  snow.intensity = 0.4;
  snow.cover = 0;
  snow.wind = {0, 10};

  // At a quarter the outgoing kind still rules, and its intensity fades as 0.8·(1 − 2·0.25) = 0.4,
  // while cover and wind speed mix linearly. Wind direction goes from 350 to 10 along the short
  // 20-degree arc, so a quarter gives 355.
  const WeatherPreset quarter = blendWeather(rain, snow, 0.25);
  EXPECT_EQ(quarter.precip, "rain");
  EXPECT_DOUBLE_EQ(quarter.intensity, 0.4);
  EXPECT_EQ(quarter.clouds, "stratus");
  EXPECT_DOUBLE_EQ(quarter.cover, 0.75);
  EXPECT_DOUBLE_EQ(quarter.wind.speed, 7.5);
  EXPECT_NEAR(quarter.wind.from, 355, 1e-9);  // the short way round through north

  // From halfway the incoming kind takes over with its intensity starting at 0. The clouds switch
  // to snow's never-set value, which the test expects to read as cumulus.
  const WeatherPreset half = blendWeather(rain, snow, 0.5);
  EXPECT_EQ(half.precip, "snow");
  EXPECT_DOUBLE_EQ(half.intensity, 0);
  EXPECT_EQ(half.clouds, "cumulus");
  EXPECT_NEAR(blendWeather(rain, snow, 1).wind.from, 10, 1e-9);

  WeatherPreset lighter = rain;
  lighter.intensity = 0.2;
  // With the same kind on both sides there is no handover, so intensity mixes linearly: 0.8 + (0.2
  // − 0.8)·0.75 = 0.35.
  EXPECT_DOUBLE_EQ(blendWeather(rain, lighter, 0.75).intensity, 0.35);
}

}  // namespace
}  // namespace nook
