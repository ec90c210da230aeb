// The low-resolution picture's projection: a focal length taken from the design width (so a
// wider window shows more of the room at the same scale) and an off-centre principal point.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "view/view_pose.h"

namespace nook::view {

inline constexpr double nearPlane = 1;
inline constexpr double farPlane = 9000;
// Extra rows of a picture taller than the design go 35 % above it and 65 % below.
inline constexpr double extraRowsAbove = 0.35;

struct Projection {
  double focal = 1;         // picture pixels
  glm::dvec2 principal{0};  // picture pixels from the top-left corner
  glm::dvec2 size{0};       // render size W, H
  // Off-centre frustum at the near plane.
  double left = 0, right = 0, top = 0, bottom = 0;
};

struct ProjectionInput {
  glm::dvec2 designSize{160, 144};
  glm::dvec2 renderSize{160, 144};
  double angleDegrees = 60;  // view angle across the design width
  bool centred = false;
  glm::dvec2 center{80, 72};  // the room camera's principal point in design pixels
};

Projection makeProjection(const ProjectionInput& input);

// A room point seen from the pose, in normalised device coordinates (x right, y up, -1..1 on
// screen); none when the point is not in front of the eye.
std::optional<glm::dvec2> projectPoint(const Projection& projection, const ViewPose& pose, const glm::dvec3& point);

}  // namespace nook::view
