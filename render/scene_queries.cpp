// Screen queries as CPU rays against the direct groups' parts (see scene_queries.h).
#include "render/scene_queries.h"

#include "core/axes.h"

namespace nook::render {

// Built from the camera's current projection, view and position, so each query follows the camera
// as it is at the call.
Ray SceneQueries::rayThrough(double x, double y) const {
  return rayThroughScreen(camera_.projection * camera_.view, camera_.position, x, y);
}

std::optional<ScreenHit> SceneQueries::pick(double x, double y) const {
  const Ray ray = rayThrough(x, y);
  std::optional<ScreenHit> nearest;
  // Only visible direct groups count. A hit must be strictly nearer to replace the best so far, so
  // on a tie the part met first, in group then part order, wins.
  for (const auto& group : groups_) {
    if (!group->direct || !group->visible) continue;
    const auto& parts = group->objects.parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // A part with no object id cannot be named in a ScreenHit, so it is skipped even if it would
      // be nearest.
      if (parts[i].objectId.empty()) continue;
      const auto hit = hitMesh(ray, parts[i].mesh, group->model(i), parts[i].density);
      if (hit && (!nearest || *hit < nearest->distance)) nearest = ScreenHit{parts[i].objectId, *hit};
    }
  }
  return nearest;
}

std::optional<double> SceneQueries::hitDistance(double x, double y) const {
  // Goes through pick, so unnamed parts are ignored here too.
  const auto hit = pick(x, y);
  if (!hit) return std::nullopt;
  return hit->distance;
}

std::optional<double> SceneQueries::boxDistance(double x, double y, const glm::dvec3& min,
                                                const glm::dvec3& max) const {
  const Ray ray = rayThrough(x, y);
  // Origin and direction are both turned into room axes, since the box corners are given in those.
  const Ray inRoom{renderToContent(ray.origin), renderToContent(ray.direction)};
  return hitBox(inRoom, min, max);
}

std::optional<glm::dvec2> SceneQueries::pointAt(double x, double y) const {
  const Ray ray = rayThrough(x, y);
  std::optional<double> nearest;
  for (const auto& group : groups_) {
    if (!group->direct || !group->visible) continue;
    const auto& parts = group->objects.parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // Unlike pick, unnamed parts count here.
      const auto hit = hitMesh(ray, parts[i].mesh, group->model(i), parts[i].density);
      if (hit && (!nearest || *hit < *nearest)) nearest = hit;
    }
  }
  // A hit at exactly pointReach is refused. Otherwise the hit point is turned into room axes and
  // its height dropped.
  if (!nearest || *nearest >= pointReach) return std::nullopt;
  const glm::dvec3 point = renderToContent(ray.origin + ray.direction * *nearest);
  return glm::dvec2(point.x, point.z);
}

}  // namespace nook::render
