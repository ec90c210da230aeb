// The sky dome's shading, as the renderer's sky shader must compute it per pixel, written here
// once on the CPU so the rules can be tested; the shader repeats it in 32-bit floats.
//
// What the shader does with each input of `SkyUniforms` (directions in render axes, y up):
// - dir = normalise(pixel position - camera); elevation = asin(dir.y) in degrees.
// - Bands by elevation plus (dither - 0.5) x 1.5: above 38 top, 24 high, 14 mid, 6 haze, else low.
// - A sun between -6 and 15 degrees paints "skyLow" below 25 degrees of elevation within 32
//   degrees of it (dithered edge): the low sun's glow.
// - With `stars` and elevation above 4 degrees, cells of floor(dir x 90) hash to stars.
// - The moon disc (2.8 degrees, when above -1 degree) is "moon" where lit by `moonLit` on the
//   sun's side; its dark side is "skyTop", hiding the stars, when the stage shows stars, and
//   plain sky otherwise. The sun disc (3.2 degrees, above -1.5) is "sun".
// - Clouds of `cloudType`, projected on the layer's height and shifted by `cloudOffset`, replace
//   everything (they hide sun, moon and stars); none below dir.y 0.012 or at cover below 0.01.
// - Output: the paint's palette index, light value 0.75, soft shadow 1, and fog depth
//   mix(0.2, 0.01, clamp(elevation / 50, 0, 1)).
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/palette.h"
#include "environment/astronomy.h"
#include "environment/cloud_drift.h"
#include "environment/weather_state.h"

namespace nook {

inline constexpr double skyRadius = 8000;
inline constexpr int skySegmentsAround = 48;
inline constexpr int skySegmentsHigh = 24;
inline constexpr double sunRadiusDegrees = 3.2;
inline constexpr double moonRadiusDegrees = 2.8;
inline constexpr double skyBands[4] = {38, 24, 14, 6};
inline constexpr double bandSoftness = 1.5;
inline constexpr double glowAltitude = 15;
inline constexpr double glowSpread = 32;
inline constexpr double starCells = 90;
inline constexpr double starChance = 0.993;
inline constexpr double skyFogNear = 0.01;
inline constexpr double skyFogFar = 0.2;
inline constexpr double skyFade = 50;

enum class SkyPaint { top, high, mid, haze, low, sun, moon, star, cloud, cloudShade, cloudDark };

// Palette indices of the sky's paints (0 where the palette has no such base). The shader takes
// each divided by 255: uTop, uHigh, uMid, uHaze, uLow, uSun, uMoon, uStar, uCloud, uCloudShade,
// uCloudDark.
struct SkyPaints {
  int top = 0, high = 0, mid = 0, haze = 0, low = 0, sun = 0, moon = 0, star = 0;
  int cloud = 0, cloudShade = 0, cloudDark = 0;

  int index(SkyPaint paint) const;
};

SkyPaints skyPaints(const Palette& palette);

struct SkyUniforms {
  SkyPaints paints;
  glm::dvec3 sunDir{0, 1, 0};                // uSunDir, render axes
  glm::dvec3 moonDir{0, 1, 0};               // uMoonDir, render axes
  double moonLit = 0;                        // uMoonLit
  bool stars = false;                        // uStars: the stage's time record shows stars
  double cover = 0;                          // uCover
  CloudType cloudType = CloudType::cumulus;  // uCloudType 0..3
  glm::dvec2 cloudOffset{0};                 // uCloudOffset: the current type's drift, (ox, -oz)
};

SkyUniforms skyUniforms(const SkyState& sky, bool stars, const WeatherState& weather, const CloudDrift& drift,
                        const SkyPaints& paints);

// The ordered-dither value (B + 0.5) / 16 of a pixel counted from the bottom-left.
double skyDither(int x, int y);

// Five octaves of periodic value noise (lattice period 256, doubling per octave).
double cloudNoise(const glm::dvec2& p);
// The cloud paint of a view direction, if any.
std::optional<SkyPaint> cloudAt(const glm::dvec3& dir, double dither, double cover, CloudType type,
                                const glm::dvec2& offset);
// Whether a point of the moon's disc in direction `dir` is lit.
bool moonPointLit(const glm::dvec3& dir, const glm::dvec3& moonDir, const glm::dvec3& sunDir, double lit);

struct SkyPixel {
  SkyPaint paint = SkyPaint::low;
  double fogDepth = skyFogFar;
};

// The whole per-pixel rule for a unit view direction in render axes.
SkyPixel skyPixel(const glm::dvec3& dir, double dither, const SkyUniforms& uniforms);

}  // namespace nook
