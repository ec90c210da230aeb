// The cat's drawable pool: 40 stretched unit spheres (24 by 16) and 2 ear triangles, posed from
// a `CatModel` each frame and drawn after the room's surfaces with the cat's own shader, which
// reads the same lighting values as the room. The cat casts no shadow map and is never picked.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "cat/cat_model.h"
#include "cat/cat_shading.h"
#include "content/palette.h"
#include "render/frustum.h"
#include "render/gl_objects.h"
#include "render/gpu_mesh.h"
#include "render/shared_uniforms.h"
#include "render/uniform_cache.h"

namespace nook::render {

class CatMeshes {
 public:
  explicit CatMeshes(const Palette& palette);

  // Poses the pool from the model; none hides every part. Primitives beyond the pool are dropped.
  void pose(const CatModel* model);
  bool shown() const { return shown_; }
  int ellipsoidCount() const { return int(ellipsoids_.size()); }

  // Draws into the bound G-buffer; the shadow maps must be bound to their lighting units.
  // Body parts outside the view, or wholly behind what `hidden` says covers their box (render
  // axes), are not submitted: they could not show a single pixel.
  void draw(const glm::mat4& viewProjection, const SharedUniforms& shared,
            const std::function<bool(const Bounds& box)>& hidden = {});

 private:
  // Built over the body's unit sphere (24 by 16), made once.
  CatMeshes(const Palette& palette, const MeshData& sphere);

  struct Posed {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec3 forward;  // the part's own x axis
    int part;
    float eye, mouth, k;
  };

  // Body spheres and ear triangles: the same shading, built for what each reads.
  Program program_;
  UniformCache uniforms_;
  Program earProgram_;
  UniformCache earUniforms_;
  std::array<float, catColourSlots.size()> colours_{};
  GpuMesh sphere_;
  Bounds sphereBounds_;
  std::optional<GLenum> sphereWinding_;
  std::vector<glm::vec4> spherePlanes_;
  std::vector<std::uint32_t> sphereIndices_;
  // The triangles of the sphere the eye may see, for every body part drawn one-sided this frame.
  GpuMesh facingSphere_;
  std::vector<std::uint32_t> facing_;
  struct Drawn {
    std::size_t part;
    bool oneSided;
    GLsizei first, count;  // its slice of `facing_`
  };
  std::vector<Drawn> drawn_;
  VertexArray earArray_;
  Buffer earBuffer_;
  std::vector<Posed> ellipsoids_;
  std::array<glm::vec3, catTrianglePool> earFronts_{};
  bool shown_ = false;
};

}  // namespace nook::render
