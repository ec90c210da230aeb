// The kept G-buffer of the still parts. Most of the room does not move from one frame to the
// next: its surfaces are drawn once into a G-buffer of their own, which every frame copies
// (colour and depth) before it draws what does move: swaying foliage while the wind blows,
// parts with lit windows, clock hands and turned objects, props, and the still parts a contact
// blob touches. The kept buffer is drawn again whenever anything it depends on changes: the
// camera, the size, the light levels, the shadow maps, the paints or which parts it holds.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "render/kept_still.h"
#include "render/renderer.h"
#include "render/renderer_gpu.h"

namespace nook::render {

namespace {

// Room units of slack around a blob's region, beyond the driver's rounding of positions.
constexpr float blobSlack = 0.05f;

// Whether the values v . (p - centre) over the box [lo, hi] can fall inside (-reach, reach).
bool spanMeets(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& centre, const glm::vec3& v, float reach) {
  const glm::vec3 middle = (lo + hi) * 0.5f - centre;
  const glm::vec3 half = (hi - lo) * 0.5f;
  const float at = glm::dot(middle, v);
  const float spread = half.x * std::abs(v.x) + half.y * std::abs(v.y) + half.z * std::abs(v.z);
  return at - spread < reach && at + spread > -reach;
}

bool boxMeetsBlob(const Bounds& box, const ContactBlob& blob, float band) {
  if (blob.on < 0.5f || box.empty) return false;
  return spanMeets(box.min, box.max, blob.center, {0, 1, 0}, band + blobSlack) &&
         spanMeets(box.min, box.max, blob.center, blob.dir, std::abs(blob.a) + blobSlack) &&
         spanMeets(box.min, box.max, blob.center, blob.side, std::abs(blob.b) + blobSlack);
}

}  // namespace

Viewport Renderer::blobArea(const glm::mat4& viewProjection, const ContactBlob& blob, float band) const {
  if (blob.on < 0.5f) return {};
  const glm::vec3 up(0, band + blobSlack, 0);
  const glm::vec3 along = blob.dir * (std::abs(blob.a) + blobSlack);
  const glm::vec3 across = blob.side * (std::abs(blob.b) + blobSlack);
  std::array<glm::vec3, 8> corners;
  for (int corner = 0; corner < 8; ++corner)
    corners[std::size_t(corner)] =
        blob.center + ((corner & 1) ? up : -up) + ((corner & 2) ? along : -along) + ((corner & 4) ? across : -across);
  const std::optional<ScreenSpan> span = screenSpan(viewProjection, corners, width_, height_);
  if (!span) return {};
  return Viewport{span->x0, span->y0, std::max(0, span->x1 - span->x0 + 1), std::max(0, span->y1 - span->y0 + 1)};
}

int Renderer::stillDrawCount() const { return gpu_->kept->draws(); }

StillInputs Renderer::stillInputs() const {
  StillInputs in;
  in.view = camera_.view;
  in.projection = camera_.projection;
  in.position = camera_.position;
  in.width = width_;
  in.height = height_;
  in.ambient = shared_.ambient;
  in.lampOn = shared_.lampOn;
  in.sunPower = shared_.sunPower;
  in.sunDir = shared_.sunDir;
  in.sunMatrix = shared_.sunMatrix;
  in.lampShadowDraws = gpu_->shadows.lampDraws();
  in.sunDraws = gpu_->shadows.sunDraws();
  in.environmentChanges = environmentChanges_;
  return in;
}

bool Renderer::showsLitWindows(const BuiltPart& part) {
  if (shared_.litWindow < 0) return false;
  // A window texel carries the lit-window paint and a window number above 0.
  const float litWindow = shared_.litWindow;
  return anyImageLayer(part, litWindowLayers_, [litWindow](const std::vector<std::uint8_t>& rgba) {
    for (std::size_t t = 0; t + 3 < rgba.size(); t += 4)
      if (rgba[t + 1] > 0 && float(rgba[t]) == litWindow) return true;
    return false;
  });
}

std::vector<std::vector<char>> Renderer::stillMask() {
  const bool windBlows = glm::length(shared_.wind) > 0;
  std::vector<std::vector<char>> still(gpu_->groups.size());
  firstTransforms_.resize(gpu_->groups.size());
  moved_.resize(gpu_->groups.size());
  for (std::size_t g = 0; g < gpu_->groups.size(); ++g) {
    const SceneGroup& group = *gpu_->groups[g];
    const auto& parts = group.objects.parts();
    still[g].assign(parts.size(), 0);
    // A prop's owner moves and hides it at will.
    if (&group != gpu_->roomGroup && &group != gpu_->worldGroup) continue;
    if (firstTransforms_[g].empty()) {
      for (const BuiltPart& part : parts) firstTransforms_[g].push_back(part.transform);
      moved_[g].assign(parts.size(), 0);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (parts[i].transform != firstTransforms_[g][i]) moved_[g][i] = 1;
      const bool sways = parts[i].sway && windBlows;
      still[g][i] = group.visible && !moved_[g][i] && !sways && !showsLitWindows(parts[i]);
    }
  }
  return still;
}

bool Renderer::underBlob(const SceneGroup& group, std::size_t part, const ContactBlob& blob, float band) const {
  return boxMeetsBlob(worldBox(glm::mat4(group.model(part)), group.bounds[part], 0), blob, band);
}

void Renderer::drawStill(const glm::mat4& viewProjection) {
  std::vector<std::vector<char>> still = stillMask();
  const StillInputs inputs = stillInputs();
  if (gpu_->kept->shows(inputs, still)) return;
  // Without blobs: they move every frame, so the still parts they touch are drawn again on top.
  SharedUniforms quiet = shared_;
  quiet.catBlob.on = 0;
  quiet.playerBlob.on = 0;
  applySharedUniforms(*gpu_->surfaceUniforms, quiet);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu_->kept->target().framebuffer.id());
  glClearColor(0, 0, 1, 1);
  gl::clearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The room's walls and furniture first: from inside, they hide all of the street but what the
  // window shows, and much of the foliage. The street and the foliage, which hold most of the
  // triangles, are then drawn only in the runs the depth drawn so far does not cover.
  const auto later = [this](std::size_t g, std::size_t i) {
    return gpu_->groups[g].get() == gpu_->worldGroup || gpu_->groups[g]->objects.parts()[i].foliage;
  };
  // Handed to the driver a few parts at a time, so their pixels are filled while the next
  // parts' vertices are worked out (see flushStage).
  int sent = 0;
  const auto inStages = [&](const SceneGroup&, std::size_t) {
    if (++sent % 8 == 0) flushStage();
  };
  drawParts(
      *gpu_->surfaceUniforms, RenderLayer::view, true, viewProjection,
      [&](std::size_t g, std::size_t i) { return still[g][i] && !later(g, i); }, inStages);
  gpu_->kept->clearDepth();
  gpu_->kept->readDepth();
  cullBehindStill_ = true;
  drawParts(
      *gpu_->surfaceUniforms, RenderLayer::view, true, viewProjection,
      [&](std::size_t g, std::size_t i) { return still[g][i] && later(g, i); }, inStages);
  cullBehindStill_ = false;
  gpu_->kept->readDepth();
  gpu_->kept->drawn(inputs, std::move(still));
}

}  // namespace nook::render
