// Closed surfaces drawn from one side. Seen from outside, every ray meets a closed surface first
// on a face turned towards it, so the faces turned away never show and the rasteriser can skip
// them: half the triangles of the foliage and of the cat. Three things would let a face turned
// away show: the near plane cutting the surface open, a transparent texel cutting a hole, or a
// mesh whose windings disagree with its normals. Each of them keeps the surface two-sided.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "content/geometry.h"
#include "render/frustum.h"
#include "render/gl_api.h"

namespace nook::render {

// The winding (GL_CCW or GL_CW) in which every triangle of the mesh faces the way its vertex
// normals point, or none when the triangles disagree. Triangles without area do not count.
std::optional<GLenum> outwardWinding(const MeshData& mesh);

// The same triangles, each wound so that it faces the way its vertex normals point: a mesh that
// builds opposite faces with the same vertex order can then be drawn from one side. The corners
// and their values stay; only the order within a triangle changes.
MeshData orientOutward(MeshData mesh);

// True when every corner of the box, taken through `clipFromLocal`, lies beyond the near plane.
bool beyondNearPlane(const glm::mat4& clipFromLocal, const Bounds& box);

// Which faces GL keeps for the front of a closed surface: a model transform that mirrors
// (negative determinant) turns its windings around.
GLenum frontFaceFor(GLenum outward, const glm::mat4& model);

// The plane of each triangle of a convex mesh around its origin (the cat's unit sphere): xyz the
// unit normal pointing out of the mesh, w its distance from the origin. A triangle without area
// gets a zero plane.
std::vector<glm::vec4> outwardPlanes(const MeshData& mesh);

// Appends to `out` the corners (from `indices`, three per plane) of the mesh's triangles that may
// face an eye at `eye` (mesh coordinates), in order: every one but those the eye lies clearly
// behind, more than a few degrees from edge-on, which GL would cull in any case. Leaving them
// out spares the rasteriser their vertices and set-up; gathered into one list they reach it as
// one draw, not one per run of neighbours (a sphere seen from the side splits into a run or two
// per ring, each a draw of its own for the driver).
void trianglesFacing(const std::vector<glm::vec4>& planes, const std::vector<std::uint32_t>& indices,
                     const glm::vec3& eye, std::vector<std::uint32_t>& out);

// Switches back-face culling on with this front face, or off for none, touching GL only when the
// state changes.
class FaceCulling {
 public:
  void set(std::optional<GLenum> front);
  // Leaves culling off, as every other pass expects.
  ~FaceCulling() { set(std::nullopt); }

 private:
  bool on_ = false;
  GLenum front_ = GL_CCW;
};

}  // namespace nook::render
