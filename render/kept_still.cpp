// The kept G-buffer of the still parts and its depth on the CPU (see kept_still.h).
#include "render/kept_still.h"

#include <algorithm>
#include <cmath>

namespace nook::render {

std::optional<ScreenSpan> screenSpan(const glm::mat4& viewProjection, const std::array<glm::vec3, 8>& corners,
                                     int width, int height) {
  std::array<glm::vec4, 8> clip;
  for (std::size_t i = 0; i < 8; ++i) clip[i] = viewProjection * glm::vec4(corners[i], 1.0f);
  // How far in front of the near plane (z = -w in clip space) a point lies.
  const auto ahead = [](const glm::vec4& c) { return c.z + c.w; };
  float nearest = 1, left = 1, right = -1, bottom = 1, top = -1;
  bool any = false;
  const auto add = [&](const glm::vec4& c) {
    if (c.w < 1e-6f) return;
    any = true;
    nearest = std::min(nearest, c.z / c.w * 0.5f + 0.5f);
    left = std::min(left, c.x / c.w);
    right = std::max(right, c.x / c.w);
    bottom = std::min(bottom, c.y / c.w);
    top = std::max(top, c.y / c.w);
  };
  for (std::size_t i = 0; i < 8; ++i) {
    if (ahead(clip[i]) >= 0) add(clip[i]);
    for (std::size_t bit : {1u, 2u, 4u}) {
      const std::size_t j = i ^ bit;
      if (j < i) continue;
      const float a = ahead(clip[i]), b = ahead(clip[j]);
      if ((a >= 0) == (b >= 0)) continue;
      add(clip[i] + (clip[j] - clip[i]) * (a / (a - b)));
    }
  }
  if (!any) return std::nullopt;
  const auto pixel = [](float ndc, int size) {
    return std::clamp((ndc * 0.5f + 0.5f) * float(size), -2.0f, float(size) + 2.0f);
  };
  return ScreenSpan{std::max(0, int(std::floor(pixel(left, width))) - 1),
                    std::max(0, int(std::floor(pixel(bottom, height))) - 1),
                    std::min(width - 1, int(std::ceil(pixel(right, width))) + 1),
                    std::min(height - 1, int(std::ceil(pixel(top, height))) + 1), nearest};
}

void KeptStill::readDepth() {
  const int width = target_.width;
  const int height = target_.height;
  ++depthReads_;
  if (!gl::canReadDepth) {
    // Without the depth no box counts as hidden, and the sky may show anywhere.
    depth_.clear();
    skyArea_ = Viewport{0, 0, width, height};
    return;
  }
  depth_.resize(std::size_t(width) * std::size_t(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer.id());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth_.data());
  // The sky lies at a window depth of about 0.9999995; the margin takes in the depth buffer's
  // rounding of it.
  constexpr float skyDepth = 0.999998f;
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (depth_[std::size_t(y) * std::size_t(width) + std::size_t(x)] >= skyDepth) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  skyArea_ = x1 < 0 ? Viewport{} : Viewport{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool KeptStill::hides(const glm::mat4& viewProjection, const Bounds& box) const {
  const int width = target_.width;
  const int height = target_.height;
  if (depth_.size() != std::size_t(width) * std::size_t(height) || box.empty) return false;
  // A point's window depth grows with its distance along the view, so the box's nearest
  // depth is at one of its corners, and its fragments fall inside its corners' screen rectangle.
  std::array<glm::vec3, 8> corners;
  for (int corner = 0; corner < 8; ++corner) corners[std::size_t(corner)] = boxCorner(box, corner);
  const std::optional<ScreenSpan> span = screenSpan(viewProjection, corners, width, height);
  if (!span || span->x0 > span->x1 || span->y0 > span->y1) return false;
  // A depth margin far above the driver's rounding.
  const float limit = span->nearest - 1e-5f;
  for (int y = span->y0; y <= span->y1; ++y)
    for (int x = span->x0; x <= span->x1; ++x)
      if (depth_[std::size_t(y) * std::size_t(width) + std::size_t(x)] >= limit) return false;
  return true;
}

}  // namespace nook::render
