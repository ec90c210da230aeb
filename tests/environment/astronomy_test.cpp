#include "environment/astronomy.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "environment/time_stage.h"
#include "nook_world.h"
#include "test_time.h"

namespace nook {
namespace {

using test::munich;
using test::utc;

TEST(Astronomy, JulianDayOfKnownInstants) {
  EXPECT_DOUBLE_EQ(julianDay(0), 2440587.5);
  EXPECT_DOUBLE_EQ(julianDay(utc(2000, 1, 1, 12)), 2451545.0);
  EXPECT_DOUBLE_EQ(daysSinceJ2000(utc(2000, 1, 2, 12)), 1.0);
}

TEST(Astronomy, NormaliseDegreesKeepsHalfOpenRange) {
  struct Case {
    double in, out;
  };
  for (const Case& c : {Case{0, 0}, Case{360, 0}, Case{-90, 270}, Case{725, 5}, Case{-1e-15, 0}}) {
    const double n = normaliseDegrees(c.in);
    EXPECT_NEAR(n, c.out, 1e-9) << c.in;
    EXPECT_LT(n, 360.0);
    EXPECT_GE(n, 0.0);
  }
}

// Solar noon altitude is 90 - latitude + declination: about 65.3 degrees at the June solstice
// and 18.4 at the December solstice in Munich; the sun stands due south at local noon.
TEST(Astronomy, SunAtSolsticeNoonInMunich) {
  struct Case {
    double instant;
    double altitude;
  };
  // Local solar noon is 12:00 minus 46 minutes of longitude, corrected by the equation of time.
  for (const Case& c : {Case{utc(2024, 6, 21, 11, 12), 65.3}, Case{utc(2024, 12, 21, 11, 11), 18.43}}) {
    const CelestialPosition sun = sunPosition(c.instant, munich, 180);
    EXPECT_NEAR(sun.altitude, c.altitude, 0.15);
    EXPECT_NEAR(sun.azimuth, 180, 1.0);
    // Facing south, the sun stands straight ahead (+z) and above (y negative).
    EXPECT_NEAR(sun.dir.x, 0, 0.02);
    EXPECT_LT(sun.dir.y, 0);
    EXPECT_GT(sun.dir.z, 0);
    EXPECT_NEAR(glm::length(sun.dir), 1, 1e-12);
  }
}

TEST(Astronomy, SunRisesInTheEastAndSetsInTheWest) {
  const CelestialPosition morning = sunPosition(utc(2024, 3, 20, 6), munich, 180);
  const CelestialPosition evening = sunPosition(utc(2024, 3, 20, 17), munich, 180);
  EXPECT_NEAR(morning.azimuth, 90, 15);
  EXPECT_NEAR(evening.azimuth, 270, 15);
}

TEST(Astronomy, RoomDirectionFollowsTheRoomsFacing) {
  struct Case {
    double altitude, azimuth, facing;
    glm::dvec3 dir;
  };
  const std::vector<Case> cases = {
      {0, 180, 180, {0, 0, 1}},  // straight ahead
      {0, 270, 180, {1, 0, 0}},  // +x is facing + 90
      {90, 0, 0, {0, -1, 0}},    // zenith is up, y down
      {0, 0, 90, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    const glm::dvec3 d = roomDirection(c.altitude, c.azimuth, c.facing);
    EXPECT_NEAR(d.x, c.dir.x, 1e-12);
    EXPECT_NEAR(d.y, c.dir.y, 1e-12);
    EXPECT_NEAR(d.z, c.dir.z, 1e-12);
  }
}

// Full moon 2024-06-22 01:08 UTC, new moon 2024-07-05 22:57 UTC, first quarter 2024-06-14.
TEST(Astronomy, MoonPhaseAtKnownLunations) {
  const MoonPosition full = moonPosition(utc(2024, 6, 22, 1, 8), munich, 180);
  EXPECT_GT(full.lit, 0.97);
  const MoonPosition fresh = moonPosition(utc(2024, 7, 5, 22, 57), munich, 180);
  EXPECT_LT(fresh.lit, 0.03);
  const MoonPosition quarter = moonPosition(utc(2024, 6, 14, 5, 18), munich, 180);
  EXPECT_NEAR(quarter.lit, 0.5, 0.08);
  EXPECT_TRUE(quarter.waxing);
  EXPECT_FALSE(moonPosition(utc(2024, 6, 28, 21, 53), munich, 180).waxing);  // last quarter
}

TEST(Astronomy, SkyCarriesStageSunAndMoon) {
  const double noon = utc(2024, 6, 21, 11, 12);
  const SkyState s = sky(noon, munich, 180);
  EXPECT_EQ(s.stage, "day");
  EXPECT_DOUBLE_EQ(s.sun.altitude, sunPosition(noon, munich, 180).altitude);
  EXPECT_DOUBLE_EQ(s.moon.lit, moonPosition(noon, munich, 180).lit);
  EXPECT_EQ(sky(utc(2024, 6, 21, 0), munich, 180).stage, "night");
}

}  // namespace
}  // namespace nook
