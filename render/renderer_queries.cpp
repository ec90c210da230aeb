// The renderer's screen queries, handed to the pieces that answer them: SceneQueries for the
// CPU rays against the room's parts, LocatePass for the mask drawn on the GPU.
#include "render/locate_pass.h"
#include "render/renderer.h"
#include "render/renderer_gpu.h"
#include "render/scene_queries.h"

namespace nook::render {

std::optional<ScreenHit> Renderer::pick(double x, double y) const {
  return SceneQueries(gpu_->groups, camera_).pick(x, y);
}

std::optional<double> Renderer::hitDistance(double x, double y) const {
  return SceneQueries(gpu_->groups, camera_).hitDistance(x, y);
}

std::optional<double> Renderer::boxDistance(double x, double y, const glm::dvec3& min, const glm::dvec3& max) const {
  return SceneQueries(gpu_->groups, camera_).boxDistance(x, y, min, max);
}

std::optional<glm::dvec2> Renderer::pointAt(double x, double y) const {
  return SceneQueries(gpu_->groups, camera_).pointAt(x, y);
}

std::optional<DevicePoint> Renderer::locate(std::string_view objectId) {
  return gpu_->locating->locate(objectId, glm::mat4(viewProjection()), shared_,
                                [&](UniformCache& program, const glm::mat4& viewProjection, const PerPart& perPart) {
                                  drawParts(program, RenderLayer::view, true, viewProjection, {}, perPart);
                                });
}

}  // namespace nook::render
