// Rays from the view camera against meshes on the CPU, with their current transforms.
#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "content/geometry.h"

namespace nook::render {

struct Ray {
  glm::dvec3 origin{0};
  glm::dvec3 direction{0, 0, -1};  // unit
};

// The ray through a screen point in normalised device coordinates (x, y in -1..1, y up) for a
// camera with this view-projection matrix; it starts at the camera position.
Ray rayThroughScreen(const glm::dmat4& viewProjection, const glm::dvec3& cameraPosition, double x, double y);

// The distance along the ray to the nearest triangle of the mesh placed by `model`, both faces
// counting. Items of ellipsoid clusters whose seed is above `density` are hidden and not hit.
std::optional<double> hitMesh(const Ray& ray, const MeshData& mesh, const glm::dmat4& model, double density = 1);

// Where the ray enters the axis-aligned box of two corners (either order), or leaves it when it
// starts inside; none when it misses.
std::optional<double> hitBox(const Ray& ray, const glm::dvec3& corner0, const glm::dvec3& corner1);

}  // namespace nook::render
