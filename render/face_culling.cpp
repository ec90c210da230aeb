/*
 * Decides whether a mesh can be drawn one-sided, and keeps GL's culling state in step with that
 * decision. Each triangle's winding is judged by the sign of its edge cross product against the
 * sum of its three vertex normals. outwardWinding gives a verdict for the whole mesh, and
 * orientOutward reverses the triangles that disagree. For a convex mesh around its origin,
 * outwardPlanes is computed once, and trianglesFacing then drops faces turned away from the eye on
 * the CPU. frontFaceFor corrects the winding for mirroring transforms, and FaceCulling touches GL
 * only when the state changes.
 */
#include "render/face_culling.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

namespace nook::render {

std::optional<GLenum> outwardWinding(const MeshData& mesh) {
  // Normals must be per vertex; without them there is no verdict.
  if (mesh.normals.size() != mesh.positions.size()) return std::nullopt;
  int counterClockwise = 0;
  int clockwise = 0;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const auto [a, b, c] = mesh.triangle(t);
    const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // The cross product of the two edges points the way a counter-clockwise order faces, so a
    // positive dot with the summed normals means counter-clockwise faces outward.
    const float agreement = glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]);
    // A sliver at a pole has next to no area and no trustworthy side.
    if (glm::dot(face, face) < 1e-12f) continue;
    (agreement > 0 ? counterClockwise : clockwise) += 1;
  }
  // A mixed mesh, or one whose triangles all lack area, gives none and stays two-sided.
  if (counterClockwise > 0 && clockwise == 0) return GL_CCW;
  if (clockwise > 0 && counterClockwise == 0) return GL_CW;
  return std::nullopt;
}

MeshData orientOutward(MeshData mesh) {
  if (mesh.normals.size() != mesh.positions.size()) return mesh;
  const auto swapVertices = [&mesh](std::size_t a, std::size_t b) {
    std::swap(mesh.positions[a], mesh.positions[b]);
    std::swap(mesh.normals[a], mesh.normals[b]);
    if (mesh.uvs.size() == mesh.positions.size()) std::swap(mesh.uvs[a], mesh.uvs[b]);
    if (mesh.seeds.size() == mesh.positions.size()) std::swap(mesh.seeds[a], mesh.seeds[b]);
  };
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const auto [a, b, c] = mesh.triangle(t);
    const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // A zero dot, an edge-on or degenerate triangle, is left in its order.
    if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) >= 0) continue;
    // Without indices, triangle t owns vertices 3t to 3t + 2, so whole vertex records are swapped.
    // With indices, only the two indices swap, and vertices shared with other triangles stay put.
    if (mesh.indices.empty())
      swapVertices(t * 3 + 1, t * 3 + 2);
    else
      std::swap(mesh.indices[t * 3 + 1], mesh.indices[t * 3 + 2]);
  }
  return mesh;
}

bool beyondNearPlane(const glm::mat4& clipFromLocal, const Bounds& box) {
  if (box.empty) return false;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 clip = clipFromLocal * glm::vec4(boxCorner(box, corner), 1.0f);
    // In GL clip space, z <= -w is on or before the near plane; one such corner is enough for
    // false.
    if (clip.z <= -clip.w) return false;
  }
  return true;
}

std::vector<glm::vec4> outwardPlanes(const MeshData& mesh) {
  std::vector<glm::vec4> planes;
  planes.reserve(mesh.indices.size() / 3);
  // Works on indexed meshes only, and stops at the last complete triple.
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const glm::vec3& a = mesh.positions[mesh.indices[t]];
    const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
    const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
    glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    if (length < 1e-12f) {
      // The zero plane keeps plane t paired with triangle t. Its test gives 0, never below
      // -margin, so trianglesFacing always keeps it.
      planes.emplace_back(0.0f);
      continue;
    }
    normal /= length;
    // a + b + c is three times the centroid, so for a convex mesh around the origin the flipped
    // normal points away from it; w is then the plane's distance from the origin.
    if (glm::dot(normal, a + b + c) < 0) normal = -normal;
    planes.emplace_back(normal, glm::dot(normal, a));
  }
  return planes;
}

void trianglesFacing(const std::vector<glm::vec4>& planes, const std::vector<std::uint32_t>& indices,
                     const glm::vec3& eye, std::vector<std::uint32_t>& out) {
  // Behind a plane by more than this share of the eye's distance: turned away by more than about
  // three degrees, far beyond any rounding of the rasteriser's snapped corners.
  const float margin = 0.05f * glm::length(eye);
  for (std::size_t t = 0; t < planes.size(); ++t) {
    const glm::vec4& plane = planes[t];
    // dot(n, eye) - w is the eye's signed distance from the plane. With the eye 10 away from the
    // origin the margin is 0.5, and a triangle is skipped only when the eye is more than 0.5
    // behind its plane.
    if (glm::dot(glm::vec3(plane), eye) - plane.w < -margin) continue;
    out.insert(out.end(), indices.begin() + std::ptrdiff_t(t * 3), indices.begin() + std::ptrdiff_t(t * 3 + 3));
  }
}

GLenum frontFaceFor(GLenum outward, const glm::mat4& model) {
  // Only the upper-left 3x3 matters; a negative determinant mirrors space and turns the winding
  // around.
  if (glm::determinant(glm::mat3(model)) >= 0) return outward;
  return outward == GL_CCW ? GL_CW : GL_CCW;
}

void FaceCulling::set(std::optional<GLenum> front) {
  if (!front) {
    // Culling is switched off in GL only if it was on, then recorded as off.
    if (on_) glDisable(GL_CULL_FACE);
    on_ = false;
    return;
  }
  if (!on_) {
    glEnable(GL_CULL_FACE);
    // Turning culling on sets both the cull face and the front face, without relying on the
    // earlier front_.
    glCullFace(GL_BACK);
    glFrontFace(*front);
  } else if (*front != front_) {
    glFrontFace(*front);
  }
  on_ = true;
  front_ = *front;
}

}  // namespace nook::render
