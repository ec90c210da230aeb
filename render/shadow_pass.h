// The shadow pass: the lamp cube maps and the sun map with the two depth programs that fill
// them. It draws only when the renderer asks (environment change, sun update, switch turns),
// never per frame; which parts cast is the renderer's business, handed in as a callback.
#pragma once

#include <array>
#include <functional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "render/gl_objects.h"
#include "render/scene_group.h"
#include "render/shadow_maps.h"
#include "render/shared_uniforms.h"
#include "render/uniform_cache.h"

namespace nook::render {

// Draws the casters on `layer` into the bound target with the bound `program`, whose
// uViewProjection is already set to `viewProjection`.
using DrawLayer = std::function<void(UniformCache& program, RenderLayer layer, const glm::mat4& viewProjection)>;

class ShadowPass {
 public:
  ShadowPass();

  // Draws the due cube maps of the lamps that are on in `shared`. A lamp's cube map is only
  // read while the lamp is on, so a map that needs drawing while its lamp is off waits until
  // the lamp comes on.
  void drawLamps(const SharedUniforms& shared, const DrawLayer& draw);
  // Every lamp's map is due again (its casters moved).
  void lampsDue() { lampMapDue_ = {true, true, true}; }
  // Draws the sun map along the unit direction toward the sun (render axes); returns the sun
  // camera's projection times view.
  glm::mat4 drawSun(const glm::dvec3& sunDirection, const DrawLayer& draw);

  // Binds the maps to the fixed lighting units.
  void bind() const { maps_.bind(); }
  // How often lamp maps and the sun map were drawn.
  int lampDraws() const { return lampDraws_; }
  int sunDraws() const { return sunDraws_; }

 private:
  ShadowMaps maps_;
  Program lampDepthProgram_;
  Program sunDepthProgram_;
  UniformCache lampDepthUniforms_;
  UniformCache sunDepthUniforms_;
  std::array<bool, lampSlots> lampMapDue_{true, true, true};
  int lampDraws_ = 0;
  int sunDraws_ = 0;
};

}  // namespace nook::render
