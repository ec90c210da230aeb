/*
 * Computes, for one view direction, which sky paint a pixel gets and its fog depth, in the same
 * way as the sky shader. skyPaints resolves palette indices once, skyUniforms gathers a frame's
 * sun, moon, star and cloud inputs, and skyPixel combines them with a skyDither value. The rules
 * run in a fixed order and each later one overwrites the paint: elevation bands, low-sun glow,
 * stars, moon, sun, clouds. Clouds come from cloudAt, which thresholds periodic fractal noise
 * projected onto a flat layer.
 */
#include "environment/sky_shading.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/axes.h"
#include "core/numbers.h"

namespace nook {

namespace {

constexpr double degreesPerRadian = 1 / 0.017453292;
constexpr int ditherMatrix[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

double fract(double x) { return x - std::floor(x); }

double elevationOf(const glm::dvec3& dir) { return std::asin(std::clamp(dir.y, -1.0, 1.0)) * degreesPerRadian; }

double angleBetween(const glm::dvec3& a, const glm::dvec3& b) {
  return std::acos(std::clamp(glm::dot(a, b), -1.0, 1.0)) * degreesPerRadian;
}

// Gives a pseudo-random value in [0, 1) per lattice point, because fract keeps only the fractional
// part.
double hash2(const glm::dvec2& v) { return fract(std::sin(glm::dot(v, glm::dvec2(127.1, 311.7))) * 43758.5453); }

double periodicMod(double x, double period) { return x - period * std::floor(x / period); }

// Bilinear value noise with smoothstep weights, which give zero slope at lattice lines. Corners
// wrap by period: with period 256, cell 255's right corners hash like cell 0's, and
// periodicMod(-1, 256) = 255, so the noise tiles.
double valueNoise(const glm::dvec2& p, double period) {
  const glm::dvec2 i{std::floor(p.x), std::floor(p.y)};
  glm::dvec2 f = p - i;
  f = f * f * (3.0 - 2.0 * f);
  const glm::dvec2 a{periodicMod(i.x, period), periodicMod(i.y, period)};
  const glm::dvec2 b{periodicMod(i.x + 1, period), periodicMod(i.y + 1, period)};
  const double bottom = lerp(hash2({a.x, a.y}), hash2({b.x, a.y}), f.x);
  const double top = lerp(hash2({a.x, b.y}), hash2({b.x, b.y}), f.x);
  return lerp(bottom, top, f.y);
}

int paletteIndex(const Palette& palette, const char* name) { return palette.indexOf(name).value_or(0); }

}  // namespace

int SkyPaints::index(SkyPaint paint) const {
  switch (paint) {
    case SkyPaint::top: return top;
    case SkyPaint::high: return high;
    case SkyPaint::mid: return mid;
    case SkyPaint::haze: return haze;
    case SkyPaint::low: return low;
    case SkyPaint::sun: return sun;
    case SkyPaint::moon: return moon;
    case SkyPaint::star: return star;
    case SkyPaint::cloud: return cloud;
    case SkyPaint::cloudShade: return cloudShade;
    case SkyPaint::cloudDark: return cloudDark;
  }
  return 0;
}

// A name the palette lacks gives index 0 through paletteIndex.
SkyPaints skyPaints(const Palette& palette) {
  SkyPaints p;
  p.top = paletteIndex(palette, "skyTop");
  p.high = paletteIndex(palette, "skyHigh");
  p.mid = paletteIndex(palette, "skyMid");
  p.haze = paletteIndex(palette, "skyHaze");
  p.low = paletteIndex(palette, "skyLow");
  p.sun = paletteIndex(palette, "sun");
  p.moon = paletteIndex(palette, "moon");
  p.star = paletteIndex(palette, "star");
  p.cloud = paletteIndex(palette, "cloud");
  p.cloudShade = paletteIndex(palette, "cloudShade");
  p.cloudDark = paletteIndex(palette, "cloudDark");
  return p;
}

SkyUniforms skyUniforms(const SkyState& sky, bool stars, const WeatherState& weather, const CloudDrift& drift,
                        const SkyPaints& paints) {
  SkyUniforms u;
  u.paints = paints;
  u.sunDir = glm::normalize(contentToRender(sky.sun.dir));
  u.moonDir = glm::normalize(contentToRender(sky.moon.dir));
  u.moonLit = sky.moon.lit;
  u.stars = stars;
  u.cover = weather.cover;
  u.cloudType = cloudTypeOf(weather.clouds);
  // The offset is taken for the cloud type just chosen, so each type drifts by its own offset.
  u.cloudOffset = drift.uniformOffset(u.cloudType);
  return u;
}

// Example: pixel (1, 0) reads entry 8, giving 8.5 / 16 = 0.53125, and pixel (0, 0) gives 0.03125.
// The pattern repeats every 4 pixels.
double skyDither(int x, int y) { return (ditherMatrix[(y & 3) * 4 + (x & 3)] + 0.5) / 16; }

// Amplitudes halve from 0.5, so the sum stays below 0.96875. Each octave doubles both the
// coordinate and the wrap period, so every octave tiles over the same span of the start point.
double cloudNoise(const glm::dvec2& start) {
  glm::dvec2 p = start;
  double sum = 0;
  double amplitude = 0.5;
  double period = cloudNoisePeriod;
  for (int octave = 0; octave < 5; ++octave) {
    sum += amplitude * valueNoise(p, period);
    amplitude *= 0.5;
    period *= 2;
    p = p * 2.0 + glm::dvec2(5.2, 1.3);
  }
  return sum;
}

std::optional<SkyPaint> cloudAt(const glm::dvec3& dir, double dither, double cover, CloudType type,
                                const glm::dvec2& offset) {
  // Near the horizon the projection onto the layer grows without bound, and it divides by zero at
  // dir.y 0.
  if (dir.y < 0.012 || cover < 0.01) return std::nullopt;
  // Cover 0 gives 0.78, cover 0.5 gives 0.48 and cover 1 gives 0.18; dither shifts the threshold
  // by up to 0.03.
  const double threshold = lerp(0.78, 0.18, cover) + (dither - 0.5) * 0.06;
  const CloudLayer& layer = cloudLayer(type);
  // This is where the view ray meets the layer's plane at its height, moved by the drift.
  const glm::dvec2 q = glm::dvec2(dir.x, dir.z) / dir.y * layer.height + offset;
  switch (type) {
    case CloudType::cumulus: {
      const double n = cloudNoise(q / 900.0);
      if (n < threshold) return std::nullopt;
      return n > threshold + 0.09 ? SkyPaint::cloud : SkyPaint::cloudShade;
    }
    case CloudType::stratus: {
      const double n = cloudNoise(q / 2600.0);
      if (n < threshold - 0.08) return std::nullopt;
      return n > threshold + 0.22 ? SkyPaint::cloudDark : SkyPaint::cloudShade;
    }
    case CloudType::cirrus: {
      // Cells squeezed along z by the layer's stretch: 5000 / 9 (about 555.6) units, exactly,
      // so that the drift offset, which wraps at 256 cells on each axis, never shows a seam.
      const double n = cloudNoise({q.x / layer.scale, q.y / (layer.scale / layer.stretch)});
      if (n > threshold + 0.05) return SkyPaint::cloud;
      return std::nullopt;
    }
    case CloudType::storm: {
      // Storm clouds reach 0.12 below the threshold; their densest noise is cloudShade and the
      // rest cloudDark.
      const double n = cloudNoise(q / 1500.0);
      if (n < threshold - 0.12) return std::nullopt;
      return n > threshold + 0.18 ? SkyPaint::cloudShade : SkyPaint::cloudDark;
    }
  }
  return std::nullopt;
}

// Builds a frame across the disc: up switches to x near the zenith so the cross product cannot
// vanish. It measures dir in disc radii and turns it so x points at the sun's side. A point is lit
// when x exceeds (1 - 2 lit) times the half-chord: lit 0 lights nothing, 0.5 the sun-facing half,
// 1 the whole disc.
bool moonPointLit(const glm::dvec3& dir, const glm::dvec3& moonDir, const glm::dvec3& sunDir, double lit) {
  const glm::dvec3 up = std::abs(moonDir.y) > 0.99 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
  const glm::dvec3 right = glm::normalize(glm::cross(moonDir, up));
  const glm::dvec3 top = glm::cross(right, moonDir);
  const double r = std::sin(moonRadiusDegrees * 0.017453292);
  const glm::dvec2 p = glm::dvec2(glm::dot(dir, right), glm::dot(dir, top)) / r;
  glm::dvec2 s{glm::dot(sunDir, right), glm::dot(sunDir, top)};
  s = glm::length(s) < 0.0001 ? glm::dvec2(1, 0) : glm::normalize(s);
  const double x = glm::dot(p, s);
  const double y = glm::dot(p, glm::dvec2(-s.y, s.x));
  return x > (1 - 2 * lit) * std::sqrt(std::max(0.0, 1 - y * y));
}

SkyPixel skyPixel(const glm::dvec3& dir, double dither, const SkyUniforms& u) {
  const double elevation = elevationOf(dir);
  const double sunAltitude = elevationOf(u.sunDir);
  const double moonAltitude = elevationOf(u.moonDir);
  const double jitter = (dither - 0.5) * bandSoftness;

  const double e = elevation + jitter;
  // Jitter is up to 0.75 degrees either way. Example: elevation 37.5 with dither 0.9 gives 38.1,
  // so top; with dither 0.1 it gives 36.9, so high.
  SkyPaint paint = e > skyBands[0]   ? SkyPaint::top
                   : e > skyBands[1] ? SkyPaint::high
                   : e > skyBands[2] ? SkyPaint::mid
                   : e > skyBands[3] ? SkyPaint::haze
                                     : SkyPaint::low;
  if (sunAltitude > -6 && sunAltitude < glowAltitude && elevation < 25 &&
      angleBetween(dir, u.sunDir) + jitter < glowSpread) {
    paint = SkyPaint::low;
  }
  if (u.stars && elevation > 4) {
    // Directions are binned into cells 1/starCells wide, and every direction in a cell shares one
    // hash, so a star is a small patch.
    const glm::dvec3 cell{std::floor(dir.x * starCells), std::floor(dir.y * starCells), std::floor(dir.z * starCells)};
    if (fract(std::sin(glm::dot(cell, glm::dvec3(127.1, 311.7, 74.7))) * 43758.5453) > starChance)
      paint = SkyPaint::star;
  }
  // The moon's dark side is the night sky's colour, hiding the stars; by day it is invisible,
  // so a young moon beside the sun is no dark disc on the blue.
  if (moonAltitude > -1 && angleBetween(dir, u.moonDir) < moonRadiusDegrees) {
    if (moonPointLit(dir, u.moonDir, u.sunDir, u.moonLit)) {
      paint = SkyPaint::moon;
    } else if (u.stars) {
      paint = SkyPaint::top;
    }
  }
  // The sun comes after the moon, so it covers an overlapping moon; clouds, last, cover both.
  if (sunAltitude > -1.5 && angleBetween(dir, u.sunDir) < sunRadiusDegrees) paint = SkyPaint::sun;
  if (const std::optional<SkyPaint> cloud = cloudAt(dir, dither, u.cover, u.cloudType, u.cloudOffset)) paint = *cloud;

  // Fog depth is 0.2 at and below the horizon and 0.01 from skyFade up; at 25 degrees it is 0.105.
  return SkyPixel{paint, lerp(skyFogFar, skyFogNear, std::clamp(elevation / skyFade, 0.0, 1.0))};
}

}  // namespace nook
