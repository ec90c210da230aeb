// Conservative culling: a part whose bounding box lies wholly beyond one plane of a camera's
// view volume cannot touch a pixel of that view, so it is not submitted at all. This saves the
// software rasteriser most of its vertex work in the six faces of each lamp's cube map and in
// the sun and view cameras, without changing a single drawn pixel.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "content/geometry.h"

namespace nook::render {

struct Bounds {
  glm::vec3 min{0};
  glm::vec3 max{0};
  bool empty = true;
};

// Corner `i` (0 to 7) of the box: bit 0 picks max x, bit 1 max y, bit 2 max z.
inline glm::vec3 boxCorner(const Bounds& box, int i) {
  return {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z};
}

// The box around a mesh's vertices (its own coordinates).
Bounds boundsOf(const MeshData& mesh);

// True when every corner of the box, taken through `clipFromLocal`, is outside the same clip
// plane (-w <= x, y, z <= w).
bool outsideView(const glm::mat4& clipFromLocal, const Bounds& box);

// Taken before a view-projection, narrows its view volume to the pixels x to x + w, y to y + h
// (from the bottom left) of a `width` by `height` picture, leaving depth alone: what lies
// outside the narrowed volume cannot touch those pixels.
glm::mat4 narrowedToPixels(int x, int y, int w, int h, int width, int height);

}  // namespace nook::render
