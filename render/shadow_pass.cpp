// The lamp and sun shadow maps drawn with their depth programs (see shadow_pass.h).
#include "render/shadow_pass.h"

#include "render/shader_sources.h"

namespace nook::render {

ShadowPass::ShadowPass()
    : lampDepthProgram_(linkProgram({shaders::shadow_vert}, {shaders::lamp_depth_frag})),
      sunDepthProgram_(linkProgram({shaders::shadow_vert}, {shaders::sun_depth_frag})),
      lampDepthUniforms_(lampDepthProgram_.id()),
      sunDepthUniforms_(sunDepthProgram_.id()) {}

void ShadowPass::drawLamps(const SharedUniforms& shared, const DrawLayer& draw) {
  std::array<bool, lampSlots> slots{};
  bool any = false;
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    // A slot is drawn only when its map is due and its lamp is on; a lampOn above 0.5 counts as
    // on.
    slots[slot] = lampMapDue_[slot] && shared.lampOn[slot] > 0.5f;
    any = any || slots[slot];
  }
  // When nothing is due, no program is bound and lampDraws_ does not grow.
  if (!any) return;
  glUseProgram(lampDepthProgram_.id());
  lampDepthUniforms_.set("uLampFar", float(lampShadowFar));
  // The first callback sets the lamp position once per slot before its six faces. The second sets
  // each face's matrix and draws the lamp layer.
  maps_.drawLamps(
      shared.lamps, slots, [&](int slot) { lampDepthUniforms_.set("uLampPosition", shared.lamps[slot]); },
      [&](const glm::mat4& viewProjection) {
        lampDepthUniforms_.set("uViewProjection", viewProjection);
        draw(lampDepthUniforms_, RenderLayer::lamp, viewProjection);
      });
  // Slots just drawn stop being due; due slots whose lamps are off stay due.
  for (std::size_t slot = 0; slot < slots.size(); ++slot) lampMapDue_[slot] = lampMapDue_[slot] && !slots[slot];
  // Counts calls that drew at least one slot, not slots.
  ++lampDraws_;
}

glm::mat4 ShadowPass::drawSun(const glm::dvec3& sunDirection, const DrawLayer& draw) {
  // The program must be in use before maps_.drawSun binds the sun target and calls back to draw.
  glUseProgram(sunDepthProgram_.id());
  const glm::mat4 sunMatrix = maps_.drawSun(sunDirection, [&](const glm::mat4& viewProjection) {
    sunDepthUniforms_.set("uViewProjection", viewProjection);
    draw(sunDepthUniforms_, RenderLayer::sun, viewProjection);
  });
  // Counted on every call, since the sun map is always drawn.
  ++sunDraws_;
  return sunMatrix;
}

}  // namespace nook::render
