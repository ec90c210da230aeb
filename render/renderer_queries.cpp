// Screen queries: CPU rays against the room's parts (the direct members of the scene) with
// their current transforms, and the locate mask drawn on the GPU.
#include "core/axes.h"
#include "render/locate_mask.h"
#include "render/ray_query.h"
#include "render/renderer.h"
#include "render/renderer_gpu.h"

namespace nook::render {

std::optional<ScreenHit> Renderer::pick(double x, double y) const {
  const Ray ray = rayThroughScreen(viewProjection(), camera_.position, x, y);
  std::optional<ScreenHit> nearest;
  for (const auto& group : gpu_->groups) {
    if (!group->direct || !group->visible) continue;
    const auto& parts = group->objects.parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (parts[i].objectId.empty()) continue;
      const auto hit = hitMesh(ray, parts[i].mesh, group->model(i), parts[i].density);
      if (hit && (!nearest || *hit < nearest->distance)) nearest = ScreenHit{parts[i].objectId, *hit};
    }
  }
  return nearest;
}

std::optional<double> Renderer::hitDistance(double x, double y) const {
  const auto hit = pick(x, y);
  if (!hit) return std::nullopt;
  return hit->distance;
}

std::optional<double> Renderer::boxDistance(double x, double y, const glm::dvec3& min, const glm::dvec3& max) const {
  const Ray ray = rayThroughScreen(viewProjection(), camera_.position, x, y);
  const Ray inRoom{renderToContent(ray.origin), renderToContent(ray.direction)};
  return hitBox(inRoom, min, max);
}

std::optional<glm::dvec2> Renderer::pointAt(double x, double y) const {
  const Ray ray = rayThroughScreen(viewProjection(), camera_.position, x, y);
  std::optional<double> nearest;
  for (const auto& group : gpu_->groups) {
    if (!group->direct || !group->visible) continue;
    const auto& parts = group->objects.parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const auto hit = hitMesh(ray, parts[i].mesh, group->model(i), parts[i].density);
      if (hit && (!nearest || *hit < *nearest)) nearest = hit;
    }
  }
  if (!nearest || *nearest >= pointReach) return std::nullopt;
  const glm::dvec3 point = renderToContent(ray.origin + ray.direction * *nearest);
  return glm::dvec2(point.x, point.z);
}

std::optional<ScreenPoint> Renderer::locate(std::string_view objectId) {
  glBindFramebuffer(GL_FRAMEBUFFER, gpu_->mask.framebuffer.id());
  glViewport(0, 0, width_, height_);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  GLfloat previous[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(previous[0], previous[1], previous[2], previous[3]);

  glUseProgram(gpu_->maskProgram.id());
  UniformCache& program = *gpu_->maskUniforms;
  const glm::mat4 viewProjection(this->viewProjection());
  program.set("uViewProjection", viewProjection);
  program.set("uWind", shared_.wind);
  program.set("uFlutter", shared_.flutter);
  program.set("uGust", shared_.gust);
  // Every part is named (by its object id): the object's parts white, every other one black.
  drawParts(program, RenderLayer::view, true, viewProjection, {}, [&](const SceneGroup& group, std::size_t i) {
    program.set("uMaskValue", group.objects.parts()[i].objectId == objectId ? 1.0f : 0.0f);
  });

  const std::vector<std::uint8_t> texels = readTarget(gpu_->mask);
  std::vector<std::uint8_t> inMask(std::size_t(width_) * height_);
  for (std::size_t i = 0; i < inMask.size(); ++i) inMask[i] = texels[i * 4] > 127 ? 1 : 0;
  const auto best = largestCross(inMask, width_, height_);
  if (!best) return std::nullopt;
  return ScreenPoint{(best->x + 0.5) / width_ * 2 - 1, 1 - (best->row + 0.5) / height_ * 2};
}

}  // namespace nook::render
