// Screen queries on the CPU: rays from the view camera through a screen point against the parts
// of the scene's direct groups (the room; never the world or props), each part placed by its
// group's current transform. Nothing is kept: a query is made over the groups and the camera as
// they are, so it always answers for the frame about to be drawn. Distances are in render units.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "render/ray_query.h"
#include "render/renderer.h"
#include "render/scene_group.h"

namespace nook::render {

class SceneQueries {
 public:
  SceneQueries(const std::vector<std::unique_ptr<SceneGroup>>& groups, const CameraPose& camera)
      : groups_(groups), camera_(camera) {}

  // The nearest named part under the screen point (normalised device coordinates).
  std::optional<ScreenHit> pick(double x, double y) const;
  std::optional<double> hitDistance(double x, double y) const;
  // The box's corners are in room axes (content, y down).
  std::optional<double> boxDistance(double x, double y, const glm::dvec3& min, const glm::dvec3& max) const;
  // The (x, z) in room axes of the nearest hit of any part nearer than pointReach.
  std::optional<glm::dvec2> pointAt(double x, double y) const;

 private:
  Ray rayThrough(double x, double y) const;

  const std::vector<std::unique_ptr<SceneGroup>>& groups_;
  const CameraPose& camera_;
};

}  // namespace nook::render
