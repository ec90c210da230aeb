/*
 * Runs the per-pixel sky shader in software. A direction, a dither value and a set of uniforms go
 * through skyPixel, which picks a paint band by elevation, adds sun glow and disc, moon phase,
 * stars and clouds, and reports a fog depth. Cloud coverage is checked through cloudAt and the
 * tiling cloudNoise. skyUniforms is checked for turning room-axis sky state, weather and drift
 * into those uniforms. Directions are built in render axes, where azimuth 0 points along −z and 90
 * along +x.
 */
#include "environment/sky_shading.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace nook {
namespace {

// Converts degrees to radians, π/180.
constexpr double toRad = 0.017453292519943295;

// A render-axes direction at elevation/azimuth (degrees, azimuth measured in the x-z plane).
glm::dvec3 towards(double elevation, double azimuth) {
  const double e = elevation * toRad;
  const double a = azimuth * toRad;
  return {std::cos(e) * std::sin(a), std::sin(e), -std::cos(e) * std::cos(a)};
}

SkyUniforms plainSky() {
  // Puts sun and moon 40 degrees below the horizon, so neither disc nor glow reaches the pixels
  // under test.
  SkyUniforms u;
  u.sunDir = towards(-40, 0);
  u.moonDir = towards(-40, 180);
  return u;
}

TEST(SkyShading, DitherMatrixFromTheBottomLeft) {
  // Values are sixteenths of a 4×4 ordered-dither matrix, offset by half a step so they lie
  // strictly between 0 and 1. The pattern repeats every four pixels, so (7,7) matches (3,3).
  EXPECT_DOUBLE_EQ(skyDither(0, 0), 0.5 / 16);
  EXPECT_DOUBLE_EQ(skyDither(1, 0), 8.5 / 16);
  EXPECT_DOUBLE_EQ(skyDither(0, 1), 12.5 / 16);
  EXPECT_DOUBLE_EQ(skyDither(7, 7), skyDither(3, 3));
}

TEST(SkyShading, BandsAndFogDepthByElevation) {
  struct Case {
    double elevation;
    SkyPaint paint;
    double fog;
  };
  // Fog depth falls linearly from 0.2 at the horizon to 0.01 at 50 degrees and above; at 30
  // degrees it is 0.2 − 0.19·30/50. Below the horizon it stays at 0.2.
  for (const Case& c : {Case{60, SkyPaint::top, 0.01}, Case{30, SkyPaint::high, 0.2 - 0.19 * 0.6},
                        Case{20, SkyPaint::mid, 0.2 - 0.19 * 0.4}, Case{10, SkyPaint::haze, 0.2 - 0.19 * 0.2},
                        Case{2, SkyPaint::low, 0.2 - 0.19 * 0.04}, Case{-10, SkyPaint::low, 0.2}}) {
    const SkyPixel p = skyPixel(towards(c.elevation, 90), 0.5, plainSky());
    EXPECT_EQ(p.paint, c.paint) << c.elevation;
    EXPECT_NEAR(p.fogDepth, c.fog, 1e-7) << c.elevation;
  }
  // The dither softens a band's edge by up to 0.75 degrees either way.
  EXPECT_EQ(skyPixel(towards(37.5, 90), 15.5 / 16, plainSky()).paint, SkyPaint::top);
  EXPECT_EQ(skyPixel(towards(37.5, 90), 0.5 / 16, plainSky()).paint, SkyPaint::high);
}

TEST(SkyShading, LowSunGlowAndSunDisc) {
  SkyUniforms u = plainSky();
  u.sunDir = towards(5, 0);
  // With the sun at 5 degrees, pixels toward it are repainted as the low band, while the same
  // elevation on the opposite side keeps mid.
  EXPECT_EQ(skyPixel(towards(20, 0), 0.5, u).paint, SkyPaint::low);    // in the glow
  EXPECT_EQ(skyPixel(towards(20, 180), 0.5, u).paint, SkyPaint::mid);  // far from it
  // One degree of azimuth away from a 5-degree sun still falls inside the disc.
  EXPECT_EQ(skyPixel(towards(5, 1), 0.5, u).paint, SkyPaint::sun);
  u.sunDir = towards(40, 0);
  EXPECT_EQ(skyPixel(towards(20, 0), 0.5, u).paint, SkyPaint::mid);  // no glow from a high sun
  EXPECT_EQ(skyPixel(towards(41, 0), 0.5, u).paint, SkyPaint::sun);
}

TEST(SkyShading, MoonPhaseLightsTheSunSide) {
  SkyUniforms u = plainSky();
  u.stars = true;
  u.moonDir = towards(30, 180);
  u.sunDir = towards(-10, 90);  // the sun lies toward +x of the moon
  u.moonLit = 0.5;
  // moonLit 0.5 lights the half facing the sun at +x, 1 lights all of it and 0 none. With stars
  // set, unlit moon pixels show the top band.
  EXPECT_EQ(skyPixel(towards(30, 178), 0.5, u).paint, SkyPaint::moon);  // toward +x: lit
  EXPECT_EQ(skyPixel(towards(30, 182), 0.5, u).paint, SkyPaint::top);   // away from the sun: dark
  u.moonLit = 1;
  EXPECT_EQ(skyPixel(towards(30, 182), 0.5, u).paint, SkyPaint::moon);
  u.moonLit = 0;
  EXPECT_EQ(skyPixel(towards(30, 178), 0.5, u).paint, SkyPaint::top);
}

TEST(SkyShading, ByDayTheMoonsDarkSideIsPlainSky) {
  SkyUniforms u = plainSky();
  u.moonDir = towards(30, 180);
  u.sunDir = towards(32, 175);  // a young moon beside a high sun
  u.moonLit = 0.02;
  // By day, the dark side of a nearly new moon shows the high band of the sky behind it instead of
  // the moon paint.
  EXPECT_EQ(skyPixel(towards(30, 181), 0.5, u).paint, SkyPaint::high);
  u.moonLit = 1;
  EXPECT_EQ(skyPixel(towards(30, 181), 0.5, u).paint, SkyPaint::moon);
}

TEST(SkyShading, NewMoonHidesTheStars) {
  SkyUniforms u = plainSky();
  u.stars = true;
  // Find a star, then put a dark moon on it.
  glm::dvec3 star{0};
  // Scans azimuth in tenths of a degree and elevation in halves until the first star pixel; the
  // outer loop stops once one is found.
  for (double az = 0; az < 360 && star == glm::dvec3(0); az += 0.1) {
    for (double el = 10; el < 80; el += 0.5) {
      if (skyPixel(towards(el, az), 0.5, u).paint == SkyPaint::star) {
        star = towards(el, az);
        break;
      }
    }
  }
  ASSERT_NE(star, glm::dvec3(0));
  u.moonDir = star;
  u.moonLit = 0;
  // A dark moon over the star paints the top band, so the moon disc covers stars even when unlit.
  EXPECT_EQ(skyPixel(star, 0.5, u).paint, SkyPaint::top);
}

TEST(SkyShading, CloudsNeedCoverAndElevation) {
  // Cover 0.009 gives no cloud at 45 degrees, and half a degree of elevation gives none even under
  // full storm cover.
  EXPECT_FALSE(cloudAt(towards(45, 0), 0.5, 0.009, CloudType::cumulus, {0, 0}));
  EXPECT_FALSE(cloudAt(towards(0.5, 0), 0.5, 1, CloudType::storm, {0, 0}));
  int clouded = 0;
  int samples = 0;
  // 52 azimuths by 17 elevations make 884 samples, and full cumulus cover must cloud more than
  // nine in ten of them.
  for (double az = 0; az < 360; az += 7) {
    for (double el = 5; el < 90; el += 5) {
      ++samples;
      clouded += cloudAt(towards(el, az), 0.5, 1, CloudType::cumulus, {0, 0}) ? 1 : 0;
    }
  }
  EXPECT_GT(clouded, samples * 0.9);  // full cover: the sky is nearly all cloud
}

TEST(SkyShading, CloudsHideTheSun) {
  SkyUniforms u = plainSky();
  u.sunDir = towards(40, 0);
  u.cover = 1;
  u.cloudType = CloudType::storm;
  const SkyPaint paint = skyPixel(u.sunDir, 0.5, u).paint;
  // Under full storm cover the sun's own direction is painted as cloud, either shade or dark, not
  // as the disc.
  EXPECT_TRUE(paint == SkyPaint::cloudShade || paint == SkyPaint::cloudDark);
}

TEST(SkyShading, CloudNoiseRepeatsAtItsPeriod) {
  for (glm::dvec2 p : {glm::dvec2(3.7, 11.2), glm::dvec2(-40.5, 200.25), glm::dvec2(100, 0.01)}) {
    // The noise tiles every 256 units on both axes and stays in [0, 1], which the drift-wrap test
    // below depends on.
    EXPECT_NEAR(cloudNoise(p + glm::dvec2(256, 0)), cloudNoise(p), 1e-9);
    EXPECT_NEAR(cloudNoise(p + glm::dvec2(0, 256)), cloudNoise(p), 1e-9);
    const double n = cloudNoise(p);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 1);
  }
}

TEST(SkyShading, UniformsFromSkyWeatherAndDrift) {
  SkyState sky;
  sky.sun.dir = {0, -1, 0};  // room axes: straight up
  sky.moon.dir = {0, 0, 1};  // ahead
  sky.moon.lit = 0.4;
  WeatherState weather;
  weather.cover = 0.7;
  weather.clouds = "cirrus";
  CloudDrift drift;
  drift.step({1, 0, 1}, 1);
  Palette palette;
  palette.bases = {PaletteBase{"skyTop", "#121a38"}, PaletteBase{"cloud", "#f4f4f6"}};
  const SkyUniforms u = skyUniforms(sky, true, weather, drift, skyPaints(palette));
  // Room axes flip y and z relative to render axes: straight up (0,−1,0) becomes (0,1,0), and
  // ahead (0,0,1) becomes (0,0,−1).
  EXPECT_EQ(u.sunDir, glm::dvec3(0, 1, 0));
  EXPECT_EQ(u.moonDir, glm::dvec3(0, 0, -1));
  EXPECT_EQ(u.cloudType, CloudType::cirrus);
  // One drift step with wind (1,0,1) over 1 gives an offset of (20, −20).
  EXPECT_EQ(u.cloudOffset, glm::dvec2(20, -20));
  // Paints are indexes into the palette's bases in list order, so skyTop is 0 and cloud is 1.
  EXPECT_EQ(u.paints.top, 0);
  EXPECT_EQ(u.paints.cloud, 1);
  EXPECT_EQ(u.paints.moon, 0);  // missing bases paint index 0
  EXPECT_TRUE(u.stars);
}

}  // namespace
}  // namespace nook

namespace nook {
namespace {

// Shifting a layer by its full wrap period leaves every cloud where it was.
TEST(SkyShading, DriftWrapLeavesThePatternInPlace) {
  // For each cloud type, the layer's scale and stretch turn the noise's 256-unit tile into an
  // offset in layer units. Shifting by that offset must leave every sample unchanged.
  for (CloudType type : {CloudType::cumulus, CloudType::stratus, CloudType::cirrus, CloudType::storm}) {
    const CloudLayer& layer = cloudLayer(type);
    const glm::dvec2 wrapped{256 * layer.scale, -256 * layer.scale / layer.stretch};
    int differ = 0;
    for (double az = 0; az < 360; az += 11) {
      for (double el = 5; el < 90; el += 7) {
        const glm::dvec3 dir = towards(el, az);
        // Finds where the direction meets a plane at the layer's height by scaling x and z by
        // height over y.
        const glm::dvec2 q = glm::dvec2(dir.x, dir.z) / dir.y * layer.height;
        const glm::dvec2 back = -q + glm::dvec2(123, 45);  // project the sample near the origin
        differ += cloudAt(dir, 0.5, 0.5, type, back) != cloudAt(dir, 0.5, 0.5, type, back + wrapped) ? 1 : 0;
      }
    }
    EXPECT_EQ(differ, 0) << static_cast<int>(type);
  }
}

}  // namespace
}  // namespace nook
