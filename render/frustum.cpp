#include "render/frustum.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace nook::render {

Bounds boundsOf(const MeshData& mesh) {
  Bounds box;
  for (const glm::vec3& p : mesh.positions) {
    box.min = box.empty ? p : glm::min(box.min, p);
    box.max = box.empty ? p : glm::max(box.max, p);
    box.empty = false;
  }
  return box;
}

bool outsideView(const glm::mat4& clipFromLocal, const Bounds& box) {
  if (box.empty) return true;
  // Bit 2k: beyond the negative plane of axis k; bit 2k + 1: beyond the positive one.
  unsigned common = 0x3f;
  for (int corner = 0; corner < 8 && common != 0; ++corner) {
    const glm::vec4 clip = clipFromLocal * glm::vec4(boxCorner(box, corner), 1.0f);
    unsigned outside = 0;
    for (int axis = 0; axis < 3; ++axis) {
      if (clip[axis] < -clip.w) outside |= 1u << (2 * axis);
      if (clip[axis] > clip.w) outside |= 1u << (2 * axis + 1);
    }
    common &= outside;
  }
  return common != 0;
}

glm::mat4 narrowedToPixels(int x, int y, int w, int h, int width, int height) {
  // In normalised coordinates the pixels span centre ± half on each axis; mapping that span to
  // -1..1 is x' = (x - centre w) / half in clip coordinates.
  const auto axis = [](int first, int count, int size, glm::mat4& m, int row) {
    const float half = float(count) / float(size);
    const float centre = 2.0f * (float(first) + 0.5f * float(count)) / float(size) - 1.0f;
    m[row][row] = 1.0f / half;
    m[3][row] = -centre / half;
  };
  glm::mat4 narrowed(1.0f);
  axis(x, w, width, narrowed, 0);
  axis(y, h, height, narrowed, 1);
  return narrowed;
}

}  // namespace nook::render
