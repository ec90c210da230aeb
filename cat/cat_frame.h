// Conversions between room coordinates (x right, y down, z forward) and the cat's local frame
// (x forward, y up, z to the cat's left) for a cat standing at `pos` with heading `heading`
// (facing = (cos h, 0, sin h) in the room's x-z plane).
#pragma once

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace nook {

inline glm::dvec3 localToRoom(const glm::dvec3& pos, double heading, const glm::dvec3& local) {
  const double c = std::cos(heading), s = std::sin(heading);
  return {pos.x + local.x * c - local.z * s, pos.y - local.y, pos.z + local.x * s + local.z * c};
}

inline glm::dvec3 localDirectionToRoom(double heading, const glm::dvec3& local) {
  const double c = std::cos(heading), s = std::sin(heading);
  return {local.x * c - local.z * s, -local.y, local.x * s + local.z * c};
}

inline glm::dvec3 roomToLocal(const glm::dvec3& pos, double heading, const glm::dvec3& room) {
  const double c = std::cos(heading), s = std::sin(heading);
  const double dx = room.x - pos.x, dz = room.z - pos.z;
  return {dx * c + dz * s, pos.y - room.y, -dx * s + dz * c};
}

// Turns a local vector about the vertical axis; positive angles turn forward toward the left.
inline glm::dvec3 rotY(const glm::dvec3& v, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.z * s, v.y, v.x * s + v.z * c};
}

// A zero vector stays zero.
inline glm::dvec3 normalizeOrZero(const glm::dvec3& v) {
  const double l = glm::length(v);
  return l > 0 ? v / l : glm::dvec3(0);
}

inline double smoothstep01(double x) {
  const double t = x < 0 ? 0 : (x > 1 ? 1 : x);
  return t * t * (3 - 2 * t);
}

}  // namespace nook
