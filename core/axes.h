// Room content coordinates have x to the right, y growing downward and z forward.
// The renderer and every shader value use render axes (x, -y, -z) with y up.
// This is the one place where the two meet.
#pragma once

#include <glm/vec3.hpp>

namespace nook {

inline glm::dvec3 contentToRender(const glm::dvec3& p) { return {p.x, -p.y, -p.z}; }
inline glm::dvec3 renderToContent(const glm::dvec3& p) { return {p.x, -p.y, -p.z}; }

}  // namespace nook
