// The kept G-buffer of the still parts, what it was drawn with, and its depth read back to the
// CPU. The depth tells which boxes lie wholly behind the still parts (so need not be drawn) and
// where the sky can still show; it is read again after each stage of drawing the kept G-buffer,
// which happens only when what it shows changes. The target is made again on resize; window
// depths in 0..1, pixels in GL window coordinates of the render size.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "render/frustum.h"
#include "render/gl_objects.h"
#include "render/screen_record.h"
#include "render/shared_uniforms.h"

namespace nook::render {

// Where the corners of a box (corner i and corner i ^ bit share an edge, for bits 1, 2 and 4)
// fall in the picture: the pixels (GL window coordinates, both ends included) around the part
// of the box in front of the near plane, with a pixel of slack on every side, clamped to the
// picture, and the nearest window depth of that part. A box reaching behind the eye is cut
// where its edges cross the near plane. None when the whole box lies behind it.
struct ScreenSpan {
  int x0, y0, x1, y1;
  float nearest;
};
std::optional<ScreenSpan> screenSpan(const glm::mat4& viewProjection, const std::array<glm::vec3, 8>& corners,
                                     int width, int height);

// What the kept G-buffer of the still parts was drawn with; a difference draws it again.
struct StillInputs {
  glm::dmat4 view{1.0};
  glm::dmat4 projection{1.0};
  glm::dvec3 position{0};
  int width = 0;
  int height = 0;
  float ambient = 0;
  std::array<float, lampSlots> lampOn{};
  float sunPower = 0;
  glm::vec3 sunDir{0};
  glm::mat4 sunMatrix{1};
  int lampShadowDraws = 0;
  int sunDraws = 0;
  int environmentChanges = 0;
  bool operator==(const StillInputs&) const = default;
};

class KeptStill {
 public:
  KeptStill(int width, int height) : target_(makeColourTarget(width, height)) {}

  // The new target is empty, so nothing drawn before counts: even when the size comes back to
  // the one the kept G-buffer was last drawn at, it must be drawn again.
  void resize(int width, int height) {
    target_ = makeColourTarget(width, height);
    drawnWith_.reset();
    depth_.clear();
  }
  const ColourTarget& target() const { return target_; }

  // Whether the kept G-buffer shows these parts (per group and part: 1 for a kept part) as
  // drawn with these inputs.
  bool shows(const StillInputs& inputs, const std::vector<std::vector<char>>& parts) const {
    return drawnWith_ && *drawnWith_ == inputs && parts == parts_;
  }
  // The kept G-buffer was just drawn with these inputs and parts.
  void drawn(const StillInputs& inputs, std::vector<std::vector<char>> parts) {
    parts_ = std::move(parts);
    drawnWith_ = inputs;
    ++draws_;
  }
  // Per group and part: 1 for a part the kept G-buffer holds.
  const std::vector<std::vector<char>>& parts() const { return parts_; }
  // How often the kept G-buffer was drawn.
  int draws() const { return draws_; }

  // Forgets the depth read so far, before the kept G-buffer is drawn again.
  void clearDepth() { depth_.clear(); }
  // Reads the depth drawn so far back from the kept G-buffer.
  void readDepth();
  // Whether the kept depth covers the box (render axes) wherever it could show.
  bool hides(const glm::mat4& viewProjection, const Bounds& box) const;
  // The pixels around every one the kept depth leaves open to the sky (none at all when a wall
  // fills the view): moving parts only cover more, so the sky can show nowhere else.
  const Viewport& skyArea() const { return skyArea_; }
  // Counts the readings of the depth, for what was worked out from an earlier one.
  int depthReads() const { return depthReads_; }

 private:
  ColourTarget target_;
  std::optional<StillInputs> drawnWith_;
  std::vector<std::vector<char>> parts_;
  int draws_ = 0;
  std::vector<float> depth_;  // the kept window depths, bottom row first
  int depthReads_ = 0;
  Viewport skyArea_;
};

}  // namespace nook::render
