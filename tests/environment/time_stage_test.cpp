/*
 * Checks how sun altitude and its direction of travel map to named day stages, and where those
 * stages fall on real Munich days. It also covers the solar hour from longitude, the instants
 * behind named time presets, the lit-window share by hour, and the ambient and sun light levels.
 * Expected times come from scanning in one-minute or ten-second steps and are pinned to about a
 * minute.
 */
#include "environment/time_stage.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "environment/lit_windows.h"
#include "environment/stage_lighting.h"
#include "nook_world.h"
#include "test_time.h"

namespace nook {
namespace {

using test::minuteMs;
using test::munich;
using test::utc;

TEST(TimeStage, TableRowsAndDirection) {
  struct Case {
    double altitude;
    bool rising;
    TimeStage stage;
  };
  // Rows are matched by altitude and by whether the sun is rising. At −12 a rising sun is dawn,
  // but a setting sun just below −12 is still night. At −4.5 a setting sun is dusk, and at 0 it is
  // sunset. At 14.9 a setting sun is afternoon, while 15 is day.
  const std::vector<Case> cases = {
      {-30, true, TimeStage::night},  {-12, true, TimeStage::dawn},        {-12.01, false, TimeStage::night},
      {-4.5, false, TimeStage::dusk}, {-4, true, TimeStage::sunrise},      {0, false, TimeStage::sunset},
      {4, true, TimeStage::morning},  {14.9, false, TimeStage::afternoon}, {15, true, TimeStage::day},
      {90, false, TimeStage::day},    {95, true, TimeStage::day},  // no row catches it: the last row
  };
  for (const Case& c : cases) EXPECT_EQ(stageFor(c.altitude, c.rising), c.stage) << c.altitude;
}

TEST(TimeStage, NamesRoundTrip) {
  EXPECT_EQ(stageName(TimeStage::afternoon), "afternoon");
  // stageFromName returns an optional that is empty for an unknown name such as noon.
  EXPECT_EQ(stageFromName("dusk"), TimeStage::dusk);
  EXPECT_FALSE(stageFromName("noon"));
}

// On 2024-06-21 in Munich the stage changes within a minute of these times.
TEST(TimeStage, StageChangesInMunichAtMidsummer) {
  struct Change {
    int hour, minute;
    TimeStage to;
  };
  const std::vector<Change> expected = {
      {1, 33, TimeStage::dawn},  {2, 47, TimeStage::sunrise},    {3, 47, TimeStage::morning},
      {5, 0, TimeStage::day},    {17, 28, TimeStage::afternoon}, {18, 41, TimeStage::sunset},
      {19, 41, TimeStage::dusk}, {20, 56, TimeStage::night},
  };
  std::vector<std::pair<double, TimeStage>> changes;
  const double start = utc(2024, 6, 21);
  TimeStage last = stageAt(start, munich);
  // Steps one minute at a time through the UTC day and records each instant where the stage
  // differs from the previous minute.
  for (double t = start + minuteMs; t < start + 1440 * minuteMs; t += minuteMs) {
    const TimeStage now = stageAt(t, munich);
    if (now != last) changes.emplace_back(t, now);
    last = now;
  }
  ASSERT_EQ(changes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(changes[i].second, expected[i].to) << i;
    // A change is first seen at the next whole-minute step after the boundary, hence the tolerance
    // of a minute and a half.
    EXPECT_NEAR(changes[i].first, utc(2024, 6, 21, expected[i].hour, expected[i].minute), 1.5 * minuteMs)
        << stageName(expected[i].to);
  }
}

// Looking ten minutes ahead, a low winter sun turns to "afternoon" shortly before it culminates.
TEST(TimeStage, LowSunTurnsToAfternoonBeforeItsHighestPoint) {
  const Location north{"", 60, 11.575};
  const double start = utc(2024, 12, 21, 9);
  double highest = start;
  double turn = 0;
  TimeStage last = stageAt(start, north);
  // Ten-second steps over six hours from 09:00 UTC at latitude 60, tracking the highest altitude
  // and the instant morning turns to afternoon.
  for (double t = start; t < start + 6 * 60 * minuteMs; t += 10000) {
    if (sunAltitude(t, north) > sunAltitude(highest, north)) highest = t;
    const TimeStage now = stageAt(t, north);
    if (last == TimeStage::morning && now == TimeStage::afternoon) turn = t;
    last = now;
  }
  ASSERT_GT(turn, 0);
  // Comparing the altitude now with the altitude ten minutes later, the two are equal when the
  // peak lies midway between them, so the turn falls about five minutes before the peak.
  EXPECT_NEAR((highest - turn) / minuteMs, 5, 1);
}

TEST(SolarHour, FollowsLongitudeAndStaysInRangeBefore1970) {
  // Solar hour is the UTC hour plus longitude over 15. So 12 + 15/15 = 13, and 0 − 30/15 = −2
  // wraps to 22.
  EXPECT_NEAR(solarHour(utc(2024, 6, 21, 12), Location{"", 0, 15}), 13, 1e-9);
  EXPECT_NEAR(solarHour(utc(2024, 6, 21, 0), Location{"", 0, -30}), 22, 1e-9);
  // Negative instants, including ones far before 1970, must still wrap into [0, 24).
  for (double instant : {-1.0, -3.6e6 * 5.5, -1e12 - 7, utc(1969, 12, 31, 23, 59)}) {
    const double hour = solarHour(instant, munich);
    EXPECT_GE(hour, 0) << instant;
    EXPECT_LT(hour, 24) << instant;
  }
  EXPECT_NEAR(solarHour(utc(1969, 12, 31, 23), Location{"", 0, 0}), 23, 1e-9);
}

struct PresetCase {
  const char* preset;
  int hour, minute, second;
};

void expectPresets(double now, int year, int month, int day, const std::vector<PresetCase>& cases) {
  for (const PresetCase& c : cases) {
    const std::optional<double> at = presetInstant(now, c.preset, munich);
    ASSERT_TRUE(at) << c.preset;
    EXPECT_DOUBLE_EQ(*at, utc(year, month, day, c.hour, c.minute, c.second)) << c.preset;
  }
}

TEST(PresetInstant, MidsummerInMunich) {
  expectPresets(
      utc(2024, 6, 21, 10), 2024, 6, 21,
      {{"dawn", 2, 8, 42}, {"morning", 4, 23, 42}, {"day", 11, 13, 42}, {"sunset", 19, 11, 12}, {"night", 21, 58, 42}});
  // now and unknown names both yield an empty optional instead of an instant.
  EXPECT_FALSE(presetInstant(utc(2024, 6, 21, 10), "now", munich));
  EXPECT_FALSE(presetInstant(utc(2024, 6, 21, 10), "teatime", munich));
}

TEST(PresetInstant, MidwinterInMunich) {
  expectPresets(
      utc(2024, 12, 21, 10), 2024, 12, 21,
      {{"dawn", 6, 8, 42}, {"morning", 8, 33, 42}, {"day", 11, 11, 12}, {"sunset", 15, 11, 12}, {"night", 17, 38, 42}});
}

TEST(PresetInstant, PolarSummerFallsBackToSolarNoon) {
  const Location polar{"", 70, 20};
  const double now = utc(2024, 6, 21, 10);
  const double noon = utc(2024, 6, 21, 10, 40);  // 12:00 minus 80 minutes of longitude
  for (const char* preset : {"dawn", "night"}) {
    const std::optional<double> at = presetInstant(now, preset, polar);
    ASSERT_TRUE(at) << preset;
    EXPECT_DOUBLE_EQ(*at, noon) << preset;
  }
  EXPECT_EQ(stageAt(noon, polar), TimeStage::day);
}

TEST(PresetInstant, SameSolarDayForAnyInstantOfIt) {
  // Local solar midnight in Munich is 23:13:42 UTC; both instants lie in the same solar day.
  const auto early = presetInstant(utc(2024, 6, 20, 23, 14), "day", munich);
  const auto late = presetInstant(utc(2024, 6, 21, 23, 13), "day", munich);
  ASSERT_TRUE(early && late);
  EXPECT_DOUBLE_EQ(*early, *late);
}

TEST(LitWindows, HourlyShareTable) {
  struct Case {
    double hour, share;
  };
  // The share is a step table over the hour. 2 gives 0.12 but 4.99 gives 0.1, and 20.9 gives 0.6
  // while 21 drops to 0.55.
  for (const Case& c : {Case{0, 0.25}, Case{1.5, 0.15}, Case{2, 0.12}, Case{4.99, 0.1}, Case{7, 0.4}, Case{12, 0.2},
                        Case{17.2, 0.5}, Case{20.9, 0.6}, Case{21, 0.55}, Case{23.99, 0.35}}) {
    EXPECT_DOUBLE_EQ(windowShare(c.hour), c.share) << c.hour;
  }
}

TEST(LitWindows, ShareDecidesHowManyWindowsAreLit) {
  int lit = 0;
  // Window numbers 1 to 255 are tried with the same second argument, 500. Share 0 lights none,
  // share 1 lights all, and 0.6 must light about 60% of them.
  for (int n = 1; n <= 255; ++n) {
    EXPECT_FALSE(windowLit(n, 500, 0)) << n;
    EXPECT_TRUE(windowLit(n, 500, 1)) << n;
    lit += windowLit(n, 500, 0.6) ? 1 : 0;
  }
  EXPECT_NEAR(lit / 255.0, 0.6, 0.1);
}

TEST(LitWindows, ClockIsMinutesWithinTheWeek) {
  // The clock counts minutes within a 10080-minute week and wraps negatives, so one minute before
  // the epoch reads 10079.
  EXPECT_DOUBLE_EQ(windowClock(10080 * minuteMs + 90 * minuteMs), 90);
  EXPECT_DOUBLE_EQ(windowClock(-minuteMs), 10079);
  // 17:30 UTC plus the 46 min 18 s of Munich's longitude is solar 18:16, which falls in the 0.6
  // row.
  const WindowUniforms u = windowUniforms(utc(2024, 6, 21, 17, 30), munich);  // solar 18:16
  EXPECT_DOUBLE_EQ(u.share, 0.6);
}

TEST(StageLighting, DarkNightAmbientIgnoresTheRecord) {
  struct Case {
    const char* time;
    double record;
    bool lamp;
    double cover;
    double ambient;
  };
  // On a dark night without a lamp, the recorded level is ignored in favour of 0.2, lowered to
  // 0.15 at full cover. A lamp restores the record, and dusk keeps the record scaled by 0.9 at
  // cover 0.4. Both reductions equal 1 − cover/4.
  for (const Case& c : {Case{"night", 0.85, false, 0, 0.2}, Case{"night", 0.85, false, 1, 0.15},
                        Case{"night", 0.85, true, 0, 0.85}, Case{"dusk", 0.95, false, 0.4, 0.95 * 0.9}}) {
    EXPECT_NEAR(ambientLevel(c.record, c.time, c.lamp, c.cover), c.ambient, 1e-12) << c.time;
  }
  EXPECT_TRUE(darkNight("night", false));
  EXPECT_FALSE(darkNight("dawn", false));
}

TEST(StageLighting, SunPowerFadesInAndCloudsShadeIt) {
  // Below the horizon the sun gives nothing, and at 2 degrees it gives half of 1.2. Full storm
  // cover blocks it, while full cirrus lets 0.7 through.
  EXPECT_DOUBLE_EQ(sunPower(1.2, -1, "cumulus", 0), 0);
  EXPECT_DOUBLE_EQ(sunPower(1.2, 2, "cumulus", 0), 0.6);
  EXPECT_DOUBLE_EQ(sunPower(1, 30, "storm", 1), 0);
  EXPECT_DOUBLE_EQ(sunPower(1, 30, "cirrus", 1), 0.7);
}

}  // namespace
}  // namespace nook
