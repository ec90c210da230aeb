/*
 * Builds the cat's GPU resources: two shader programs from the same sources, the second with
 * CAT_EAR defined; one unit sphere mesh with its bounds, winding and face planes; and a dynamic
 * vertex buffer for the ear triangles. `pose` copies the model's ellipsoids into `ellipsoids_` and
 * rewrites the ear buffer, and `draw` reads both. Each frame, `draw` first culls the body parts
 * and gathers the triangles that face the eye, then draws the body parts, then the ears. `draw`
 * does nothing until `pose` has been given a model.
 */
#include "render/cat_meshes.h"

#include <algorithm>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "render/face_culling.h"
#include "render/part_chunks.h"
#include "render/shader_sources.h"
#include "render/sky_dome.h"

namespace nook::render {

namespace {

constexpr int sphereAround = 24;
constexpr int sphereHigh = 16;
// Position, normal and barycentric corner of an ear vertex.
constexpr int earStride = 9;
// Put in front of both stages of the ear program, so one set of shader sources serves both
// programs.
constexpr std::string_view earDefine = "#define CAT_EAR\n";

}  // namespace

// Builds the sphere once and hands it to the private constructor, which uploads it and derives its
// bounds, winding and planes.
CatMeshes::CatMeshes(const Palette& palette) : CatMeshes(palette, unitSphere(sphereAround, sphereHigh)) {}

CatMeshes::CatMeshes(const Palette& palette, const MeshData& sphere)
    : program_(linkProgram({shaders::cat_vert}, {shaders::lighting, shaders::cat_frag})),
      uniforms_(program_.id()),
      earProgram_(linkProgram({earDefine, shaders::cat_vert}, {earDefine, shaders::lighting, shaders::cat_frag})),
      earUniforms_(earProgram_.id()),
      sphere_(uploadMesh(sphere)),
      sphereBounds_(boundsOf(sphere)),
      sphereWinding_(outwardWinding(sphere)),
      spherePlanes_(outwardPlanes(sphere)),
      sphereIndices_(sphere.indices),
      facingSphere_(sharingVertices(sphere_)) {
  // A palette index becomes 0..1, e.g. 51 gives 0.2; a base colour missing from the palette counts
  // as index 0.
  for (std::size_t i = 0; i < catColourSlots.size(); ++i)
    colours_[i] = float(palette.indexOf(catColourSlots[i].base).value_or(0)) / 255.0f;
  // Reserved to the pool size, so `pose` never reallocates.
  ellipsoids_.reserve(catEllipsoidPool);

  earArray_ = newVertexArray();
  glBindVertexArray(earArray_.id());
  earBuffer_ = newBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, earBuffer_.id());
  // Room for every ear triangle: 3 corners of 9 floats each, with no data yet; `pose` fills it.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(catTrianglePool * 3 * earStride * sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
  const auto attribute = [](GLuint slot, int offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 3, GL_FLOAT, GL_FALSE, earStride * sizeof(float),
                          reinterpret_cast<const void*>(std::size_t(offset) * sizeof(float)));
  };
  // Slot 0 is the position, slot 1 the normal and slot 3 the barycentric corner, at float offsets
  // 0, 3 and 6.
  attribute(0, 0);
  attribute(1, 3);
  attribute(3, 6);
  // Unbinding keeps later buffer and attribute calls from changing the ear array.
  glBindVertexArray(0);
}

void CatMeshes::pose(const CatModel* model) {
  ellipsoids_.clear();
  shown_ = model != nullptr;
  if (!model) return;
  // Ellipsoids beyond the pool are dropped.
  const std::size_t count = std::min<std::size_t>(model->ellipsoids.size(), catEllipsoidPool);
  for (std::size_t i = 0; i < count; ++i) {
    const CatEllipsoid& e = model->ellipsoids[i];
    const glm::dmat4 transform = catEllipsoidTransform(e);
    // The normal matrix is the inverse transpose, worked out in doubles; forward is the part's x
    // axis after the transform, normalised.
    ellipsoids_.push_back(Posed{glm::mat4(transform), glm::mat3(glm::transpose(glm::inverse(glm::dmat3(transform)))),
                                glm::vec3(glm::normalize(glm::dmat3(transform) * glm::dvec3(1, 0, 0))),
                                partIndex(e.part), float(e.eye), float(e.mouth), float(e.k)});
  }
  float data[catTrianglePool * 3 * earStride];
  // Rewrites every ear triangle on each pose and keeps its front direction for the draw.
  for (int ear = 0; ear < catTrianglePool; ++ear) {
    const CatEarVertices vertices = catEarVertices(model->ears[std::size_t(ear)]);
    earFronts_[std::size_t(ear)] = glm::vec3(vertices.front);
    for (int corner = 0; corner < 3; ++corner) {
      float* v = &data[(ear * 3 + corner) * earStride];
      const glm::dvec3& p = vertices.v[std::size_t(corner)];
      // All three corners share the normal; the barycentric value is one-hot, e.g. corner 1 gives
      // (0, 1, 0).
      const float at[earStride] = {float(p.x),
                                   float(p.y),
                                   float(p.z),
                                   float(vertices.normal.x),
                                   float(vertices.normal.y),
                                   float(vertices.normal.z),
                                   corner == 0 ? 1.0f : 0.0f,
                                   corner == 1 ? 1.0f : 0.0f,
                                   corner == 2 ? 1.0f : 0.0f};
      std::copy(at, at + earStride, v);
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, earBuffer_.id());
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(data), data);
}

void CatMeshes::draw(const glm::mat4& viewProjection, const SharedUniforms& shared,
                     const std::function<bool(const Bounds&)>& hidden) {
  if (!shown_) return;
  // Binds a program and sets the values its draws share: lighting, view-projection and colours.
  const auto begin = [&](const Program& program, UniformCache& u) {
    glUseProgram(program.id());
    applySharedUniforms(u, shared);
    u.set("uViewProjection", viewProjection);
    for (std::size_t i = 0; i < catColourSlots.size(); ++i) u.set(catColourSlots[i].uniform.data(), colours_[i]);
  };
  // Which body parts show and, for those drawn from one side, the triangles that may face the
  // eye: gathered first, so the driver gets one list of indices and one draw per part.
  drawn_.clear();
  facing_.clear();
  for (std::size_t k = 0; k < ellipsoids_.size(); ++k) {
    const Posed& e = ellipsoids_[k];
    // The box is widened by `cullSlack` before the view and cover tests.
    const Bounds box = worldBox(e.model, sphereBounds_, cullSlack);
    if (outsideView(viewProjection, box) || (hidden && hidden(box))) continue;
    // A body part is closed: unless the near plane cuts it open, its far side never shows, and
    // the triangles clearly turned away are not even sent.
    const bool oneSided = sphereWinding_ && beyondNearPlane(viewProjection, box);
    const auto first = GLsizei(facing_.size());
    if (oneSided)
      trianglesFacing(spherePlanes_, sphereIndices_,
                      glm::vec3(glm::inverse(e.model) * glm::vec4(shared.cameraPosition, 1.0f)), facing_);
    drawn_.push_back({k, oneSided, first, GLsizei(facing_.size()) - first});
  }
  // All one-sided parts share one index upload; each draws its own slice.
  facingSphere_.setIndices(facing_);

  begin(program_, uniforms_);
  FaceCulling culling;
  for (const Drawn& drawn : drawn_) {
    const Posed& e = ellipsoids_[drawn.part];
    // Culling is on only for one-sided parts, with the front face taken from the sphere's winding
    // and the part's matrix.
    culling.set(drawn.oneSided ? std::optional(frontFaceFor(*sphereWinding_, e.model)) : std::nullopt);
    UniformCache& u = uniforms_;
    u.set("uModel", e.model);
    u.set("uNormalMatrix", e.normalMatrix);
    u.set("uForward", e.forward);
    u.set("uPart", e.part);
    u.set("uEye", e.eye);
    u.set("uMouth", e.mouth);
    u.set("uK", e.k);
    if (drawn.oneSided)
      facingSphere_.draw(drawn.first, drawn.count);
    else
      sphere_.draw();
  }

  // The ears are single triangles, seen from either side.
  culling.set(std::nullopt);
  begin(earProgram_, earUniforms_);
  UniformCache& u = earUniforms_;
  // Ear vertices are written already placed, so the model and normal matrices are identity.
  u.set("uModel", glm::mat4(1));
  u.set("uNormalMatrix", glm::mat3(1));
  glBindVertexArray(earArray_.id());
  // One draw per ear, so each can set its own `uFront`.
  for (int ear = 0; ear < catTrianglePool; ++ear) {
    u.set("uFront", earFronts_[std::size_t(ear)]);
    glDrawArrays(GL_TRIANGLES, ear * 3, 3);
  }
  glBindVertexArray(0);
}

}  // namespace nook::render
