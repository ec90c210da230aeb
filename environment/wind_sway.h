// The wind as the surface shader sees it: the shader bends parts that have a `sway` above their
// base height by uWind x height x amount x gust and adds a flutter of 0.06 per unit of wind
// speed; `swayOffset` is the same formula on the CPU. Foliage clusters whose seed is above the
// season's density are not drawn.
#pragma once

#include <glm/vec3.hpp>

namespace nook {

inline constexpr double gustHz = 1.3;                     // radians per second
inline constexpr double flutterAmount = 0.06;             // per unit of wind speed
inline constexpr double flutterRates[3] = {7, 5.3, 6.1};  // radians per second

struct WindUniforms {
  glm::dvec3 wind{0};     // uWind: the wind vector in render axes
  glm::dvec3 flutter{0};  // uFlutter: three flutter phases, each in [0, 2 pi)
  double gust = 0;        // uGust: the gust phase in [0, 2 pi)
};

// From the wind vector (room axes) and the room's animation time in seconds.
WindUniforms windUniforms(const glm::dvec3& roomWind, double animationTime);

// How far a vertex at `world` (render axes) with cluster seed `seed` moves, for a part swaying
// above y `base` (render axes) by `amount`.
glm::dvec3 swayOffset(const glm::dvec3& world, double seed, double base, double amount, const WindUniforms& wind);

// Whether a foliage cluster with this seed shows at the season's density (1 all, 0 none).
bool foliageShown(double seed, double density);

}  // namespace nook
