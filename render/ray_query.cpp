/*
 * Finds where camera rays first meet meshes or boxes, as distances along the ray. rayThroughScreen
 * aims at the unprojected far-plane point, hitMesh moves the ray into mesh space and tests each
 * triangle, and hitBox clips the ray against the three axis slabs.
 */
#include "render/ray_query.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace nook::render {

Ray rayThroughScreen(const glm::dmat4& viewProjection, const glm::dvec3& cameraPosition, double x, double y) {
  const glm::dmat4 inverse = glm::inverse(viewProjection);
  // z = 1 is the far plane; dividing by w gives its world point.
  const glm::dvec4 far = inverse * glm::dvec4(x, y, 1, 1);
  const glm::dvec3 target = glm::dvec3(far) / far.w;
  return {cameraPosition, glm::normalize(target - cameraPosition)};
}

namespace {

std::optional<double> hitTriangle(const Ray& ray, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
  const glm::dvec3 e1 = b - a, e2 = c - a;
  const glm::dvec3 p = glm::cross(ray.direction, e2);
  const double det = glm::dot(e1, p);
  // Near zero means the ray is parallel to the plane; either sign of the determinant passes, so
  // both faces are hit.
  if (std::abs(det) < 1e-12) return std::nullopt;
  const double inv = 1 / det;
  const glm::dvec3 s = ray.origin - a;
  const double u = glm::dot(s, p) * inv;
  if (u < 0 || u > 1) return std::nullopt;
  const glm::dvec3 q = glm::cross(s, e1);
  const double v = glm::dot(ray.direction, q) * inv;
  if (v < 0 || u + v > 1) return std::nullopt;
  const double t = glm::dot(e2, q) * inv;
  if (t <= 0) return std::nullopt;
  return t;
}

}  // namespace

std::optional<double> hitMesh(const Ray& ray, const MeshData& mesh, const glm::dmat4& model, double density) {
  // Test in the mesh's own space; the model keeps lengths (rotations and translations only)
  // apart from the world group, whose matrix is a rotation too, so distances carry over.
  const glm::dmat4 inverse = glm::inverse(model);
  Ray local{glm::dvec3(inverse * glm::dvec4(ray.origin, 1)), glm::dvec3(inverse * glm::dvec4(ray.direction, 0))};
  // The local t is measured along a unit direction and divided by this length at the end: with a
  // length of 0.5, a local t of 3 becomes 6.
  const double scale = glm::length(local.direction);
  local.direction /= scale;
  std::optional<double> nearest;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const auto [i0, i1, i2] = mesh.triangle(t);
    // Only the first vertex's seed decides whether a triangle is hidden.
    if (!mesh.seeds.empty() && mesh.seeds[i0] > density) continue;
    const auto hit = hitTriangle(local, glm::dvec3(mesh.positions[i0]), glm::dvec3(mesh.positions[i1]),
                                 glm::dvec3(mesh.positions[i2]));
    if (hit && (!nearest || *hit < *nearest)) nearest = hit;
  }
  if (nearest) *nearest /= scale;
  return nearest;
}

std::optional<double> hitBox(const Ray& ray, const glm::dvec3& corner0, const glm::dvec3& corner1) {
  const glm::dvec3 low = glm::min(corner0, corner1), high = glm::max(corner0, corner1);
  double enter = -std::numeric_limits<double>::infinity();
  double leave = std::numeric_limits<double>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const double o = ray.origin[axis], d = ray.direction[axis];
    // Parallel to this axis, the ray hits only if its origin lies between the two slabs.
    if (std::abs(d) < 1e-15) {
      if (o < low[axis] || o > high[axis]) return std::nullopt;
      continue;
    }
    double t0 = (low[axis] - o) / d, t1 = (high[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  if (enter > leave || leave < 0) return std::nullopt;
  // From x = 3 along +x through a box from 2 to 4, enter is -1 and leave is 1, so 1 is returned.
  return enter >= 0 ? enter : leave;
}

}  // namespace nook::render
