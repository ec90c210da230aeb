// The sky dome: a 48 by 24 sphere around the camera that fills every G-buffer pixel no surface
// covers, without writing depth, painting bands, sun, moon, stars and clouds per pixel from
// `SkyUniforms`.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "environment/sky_shading.h"
#include "render/gl_objects.h"
#include "render/gpu_mesh.h"
#include "render/uniform_cache.h"

namespace nook::render {

class SkyDome {
 public:
  SkyDome();

  // Draws into the bound target behind everything already there; the caller has switched
  // depth writes off.
  void draw(const glm::mat4& viewProjection, const glm::vec3& cameraPosition, const SkyUniforms& sky);

 private:
  Program program_;
  UniformCache uniforms_;
  GpuMesh sphere_;
};

// A unit sphere, `around` segments about the y axis by `high` from pole to pole; positions and
// normals are the unit directions.
MeshData unitSphere(int around, int high);

}  // namespace nook::render
