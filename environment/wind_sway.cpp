/*
 * Computes the wind inputs for the surface shader and repeats its sway formula on the CPU.
 * windUniforms turns room-axes wind and animation time into render-axes wind and wrapped phases,
 * and swayOffset uses those uniforms for each vertex.
 */
#include "environment/wind_sway.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/axes.h"
#include "core/numbers.h"

namespace nook {

namespace {

// The rates are positive, so for non-negative time the phase stays in [0, tau) however long the
// room runs.
double phaseAt(double rate, double t) { return std::fmod(rate * t, tau); }

}  // namespace

WindUniforms windUniforms(const glm::dvec3& roomWind, double animationTime) {
  WindUniforms out;
  out.wind = contentToRender(roomWind);
  out.flutter = {phaseAt(flutterRates[0], animationTime), phaseAt(flutterRates[1], animationTime),
                 phaseAt(flutterRates[2], animationTime)};
  out.gust = phaseAt(gustHz, animationTime);
  return out;
}

glm::dvec3 swayOffset(const glm::dvec3& world, double seed, double base, double amount, const WindUniforms& wind) {
  // Vertices below the base do not bend; the bend grows linearly with height above it.
  const double height = std::max(0.0, world.y - base);
  const double phase = seed * 6.2831 + world.x * 0.013 + world.z * 0.007;
  // The gust factor swings between 0.2 and 1.0, and its phase shifts slowly along x.
  const double gust = 0.6 + 0.4 * std::sin(wind.gust + world.x * 0.004);
  const glm::dvec3 bend = wind.wind * height * amount * gust;
  const double speed = glm::length(wind.wind);
  const glm::dvec3 flutter = glm::dvec3(std::sin(wind.flutter.x + phase), std::sin(wind.flutter.y + 1.7 * phase),
                                        std::cos(wind.flutter.z + phase)) *
                             speed * flutterAmount;
  return bend + flutter;
}

// At density 0.5, clusters with seeds up to 0.5 show; at density 1, seeds up to 1 show.
bool foliageShown(double seed, double density) { return seed <= density; }

}  // namespace nook
