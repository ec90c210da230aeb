/*
 * Builds each frame's floor shadow from the eye, the walking velocity and the lit lamps. The
 * tracker adds up the distance walked between calls, which drives a step pulse that lengthens and
 * narrows the blob and a sideways sway. The nearest lit lamp within reach sets the direction away
 * from it and a stretch that grows with its distance; with none, the blob points along the yaw.
 */
#include "view/viewer_shadow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "core/numbers.h"

namespace nook::view {

PlayerShadow ViewerShadowTracker::update(const ShadowInput& in) {
  const ShadowConstants& k = viewerShadow;
  walked_ += glm::length(in.eye - previous_);
  previous_ = in.eye;
  // Motion is velocity over speed, clamped to 1, so standing still removes the pulse and sway.
  const double motion = std::min(1.0, glm::length(in.velocity) / in.speed);
  const double pulse = std::abs(std::sin(walked_ / k.stride * pi));

  std::optional<glm::dvec2> nearest;
  for (const glm::dvec3& lamp : in.litLamps) {
    const glm::dvec2 v = in.eye - glm::dvec2{lamp.x, lamp.z};
    if (glm::length(v) < k.reach && (!nearest || glm::length(v) < glm::length(*nearest))) nearest = v;
  }
  glm::dvec2 away{-std::sin(in.yaw), std::cos(in.yaw)};
  if (nearest && glm::length(*nearest) > 0.01) away = *nearest / glm::length(*nearest);

  const double stretch = nearest ? k.stretch * glm::length(*nearest) / k.reach : 0;
  const double length = k.length * (1 + stretch + k.pulse * pulse * motion);
  const double shift = length * stretch * k.castShift + k.sway * std::sin(walked_ / k.stride * tau) * motion;
  const glm::dvec2 centre = in.eye + away * shift;
  return {{centre.x, in.floorY, centre.y},
          {away.x, 0, away.y},
          {-away.y, 0, away.x},
          length,
          k.width * (1 - k.narrow * pulse * motion)};
}

}  // namespace nook::view
