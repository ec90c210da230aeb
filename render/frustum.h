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

// The box around a mesh's vertices (its own coordinates).
Bounds boundsOf(const MeshData& mesh);

// True when every corner of the box, taken through `clipFromLocal`, is outside the same clip
// plane (-w <= x, y, z <= w).
bool outsideView(const glm::mat4& clipFromLocal, const Bounds& box);

}  // namespace nook::render
