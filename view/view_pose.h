// Where the viewer's eye is and where it looks. Room axes (x right, y down, z forward); yaw grows
// turning left, positive pitch looks up, there is never any roll.
#pragma once

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace nook::view {

struct ViewPose {
  glm::dvec2 eye{0};  // (x, z) on the floor plan
  double height = 0;  // room y of the eye; 0 standing, a seat's height when seated (larger is lower)
  double yaw = 0;     // radians
  double pitch = 0;   // radians
};

inline glm::dvec3 viewDirection(double yaw, double pitch) {
  return {-std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

inline glm::dvec3 viewRight(double yaw) { return {std::cos(yaw), 0, std::sin(yaw)}; }

// Screen up: right x direction, which points to -y (up) at pitch 0.
inline glm::dvec3 viewUp(double yaw, double pitch) {
  const glm::dvec3 r = viewRight(yaw);
  const glm::dvec3 d = viewDirection(yaw, pitch);
  return {r.y * d.z - r.z * d.y, r.z * d.x - r.x * d.z, r.x * d.y - r.y * d.x};
}

inline glm::dvec3 cameraPosition(const ViewPose& pose) { return {pose.eye.x, pose.height, pose.eye.y}; }

}  // namespace nook::view
