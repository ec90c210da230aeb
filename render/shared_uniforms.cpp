/*
 * Fills the values that all lit programs share and sends them to one program. setLampSlots and
 * setShade fill SharedUniforms from the room and lighting definitions, converting content-axis
 * positions to render axes. catBlob and playerBlob build the two contact shadow ellipses.
 * applySharedUniforms sets every value, plus the fixed biases and texture unit numbers, through
 * the program's UniformCache; its raw glUniform calls need that program in use.
 */
#include "render/shared_uniforms.h"

#include <algorithm>
#include <string>

#include "core/axes.h"
#include "render/uniform_cache.h"

namespace nook::render {

namespace {

// Converts to render axes in doubles, then narrows to float.
glm::vec3 toRender(const glm::dvec3& p) { return glm::vec3(contentToRender(p)); }

void applyBlob(UniformCache& program, const ContactBlob& blob, const char* on, const char* center, const char* dir,
               const char* side, const char* a, const char* b) {
  program.set(on, blob.on);
  program.set(center, blob.center);
  program.set(dir, blob.dir);
  program.set(side, blob.side);
  program.set(a, blob.a);
  program.set(b, blob.b);
}

}  // namespace

void applySharedUniforms(UniformCache& program, const SharedUniforms& v) {
  program.set("uCameraPosition", v.cameraPosition);
  program.set("uAmbient", v.ambient);
  program.set("uWrap", v.wrap);
  program.set("uBlocked", v.blocked);
  program.set("uNormalBias", float(normalBias));
  program.set("uLampEpsilon", float(lampEpsilon));
  program.set("uLampFar", float(lampShadowFar));
  // These arrays go straight to GL as lampSlots elements read from the first element, so the
  // per-slot arrays must be contiguous.
  glUniform3fv(program["uLamps"], lampSlots, &v.lamps[0].x);
  glUniform1fv(program["uLampOn"], lampSlots, v.lampOn.data());
  glUniform1fv(program["uLampPower"], lampSlots, v.lampPower.data());
  glUniform1fv(program["uLampReach"], lampSlots, v.lampReach.data());
  // Sampler units match those ShadowMaps::bind uses: one per lamp slot after lampShadowUnit0.
  program.set("uLampShadow0", lampShadowUnit0);
  program.set("uLampShadow1", lampShadowUnit0 + 1);
  program.set("uLampShadow2", lampShadowUnit0 + 2);
  program.set("uSunPower", v.sunPower);
  program.set("uSunDir", v.sunDir);
  program.set("uSunBias", float(sunBias));
  program.set("uSunShadow", sunShadowUnit);
  program.set("uSunMatrix", v.sunMatrix);
  program.set("uShadeOn", v.shadeOn);
  program.set("uShadeMin", v.shadeMin);
  program.set("uShadeMax", v.shadeMax);
  program.set("uShadeInto", v.shadeInto);
  program.set("uShadeFrom", v.shadeFrom);
  program.set("uShadeDepth", v.shadeDepth);
  program.set("uShadeLip", v.shadeLip);
  applyBlob(program, v.catBlob, "uBlobOn", "uBlobCenter", "uBlobDir", "uBlobSide", "uBlobA", "uBlobB");
  // Only the cat's blob has a band uniform.
  program.set("uBlobBand", v.catBlob.band);
  applyBlob(program, v.playerBlob, "uPlayerOn", "uPlayerCenter", "uPlayerDir", "uPlayerSide", "uPlayerA", "uPlayerB");
  program.set("uLitWindow", v.litWindow);
  program.set("uGlassIndex", v.glassIndex);
  program.set("uWindowClock", v.windowClock);
  program.set("uWindowShare", v.windowShare);
  program.set("uWind", v.wind);
  program.set("uFlutter", v.flutter);
  program.set("uGust", v.gust);
}

void setLampSlots(SharedUniforms& values, const RoomDefinition& room, const LightingDefinition& lighting) {
  values.wrap = float(lighting.wrap);
  values.blocked = float(lighting.blocked);
  for (int slot = 0; slot < lampSlots; ++slot) {
    // Slots beyond the room's lights get position 0, power 0 and reach 1.
    if (std::size_t(slot) < room.lights.size()) {
      const LightDefinition& light = room.lights[std::size_t(slot)].second;
      values.lamps[slot] = toRender(light.position);
      // A light's own power and reach win over the lighting defaults.
      values.lampPower[slot] = float(light.power.value_or(lighting.power));
      values.lampReach[slot] = float(light.reach.value_or(lighting.reach));
    } else {
      values.lamps[slot] = glm::vec3(0);
      values.lampPower[slot] = 0;
      values.lampReach[slot] = 1;
    }
    // Every slot starts off here, whatever the room holds.
    values.lampOn[slot] = 0;
  }
}

void setShade(SharedUniforms& values, const std::optional<ShadeDefinition>& shade) {
  values.shadeOn = 0;
  if (!shade) return;
  // Corners are ordered per component, so min and max may be given either way round.
  glm::dvec3 low = glm::min(shade->min, shade->max);
  glm::dvec3 high = glm::max(shade->min, shade->max);
  int axis = 0;
  double sign = 1;
  // The open side picks the axis and the direction light travels into the box: minusX gives axis x
  // with sign +1, so light enters toward +x.
  switch (shade->open) {
    case ShadeOpen::minusX: axis = 0, sign = 1; break;
    case ShadeOpen::plusX: axis = 0, sign = -1; break;
    case ShadeOpen::minusZ: axis = 2, sign = 1; break;
    case ShadeOpen::plusZ: axis = 2, sign = -1; break;
  }
  glm::dvec3 into(0);
  into[axis] = sign;
  // The open side's plane passes through the low corner when light enters toward +axis.
  const double from = sign > 0 ? low[axis] : -high[axis];
  // The lip extends the box outward past its open face.
  if (sign > 0)
    low[axis] -= shade->lip;
  else
    high[axis] += shade->lip;
  // The converted corners are ordered again, so shadeMin and shadeMax hold per-component extremes
  // whatever the conversion does to each axis.
  const glm::dvec3 a = contentToRender(low), b = contentToRender(high);
  values.shadeOn = 1;
  values.shadeMin = glm::vec3(glm::min(a, b));
  values.shadeMax = glm::vec3(glm::max(a, b));
  values.shadeInto = toRender(into);
  values.shadeFrom = float(from);
  values.shadeDepth = float(shade->depth);
  // The lip sent to the shader is floored at 0.001, though the box above used the raw value.
  values.shadeLip = float(std::max(0.001, shade->lip));
}

ContactBlob catBlob(const CatShadowInput& input) {
  ContactBlob blob;
  // Height is ground minus center.y, clamped so it is never negative.
  const double height = std::max(0.0, input.ground - input.center.y);
  const double i = 1 - std::min(1.0, height / input.fade);
  // Strength falls linearly from 1 at the ground to 0 at fade. With fade 10 and height 9, i is
  // 0.1, below 0.15, so the default blob is returned.
  if (i < 0.15) return blob;
  blob.on = 1;
  blob.center = toRender({input.center.x, input.ground, input.center.z});
  blob.dir = toRender(input.dir);
  blob.side = toRender(input.side);
  // Axes shrink to 60% as the cat rises: with i 0.5, a length of 2 gives a = 2 × 0.8 = 1.6.
  blob.a = float(input.length * (0.6 + 0.4 * i));
  blob.b = float(input.width * (0.6 + 0.4 * i));
  blob.band = float(input.band);
  return blob;
}

ContactBlob playerBlob(const std::optional<PlayerShadowInput>& input) {
  // The off blob still has defined axes, unit lengths and band 3. The band is kept when the blob
  // is on.
  ContactBlob blob{0, glm::vec3(0), {1, 0, 0}, {0, 0, 1}, 1, 1, 3};
  if (!input) return blob;
  blob.on = 1;
  blob.center = toRender(input->center);
  blob.dir = toRender(input->dir);
  blob.side = toRender(input->side);
  blob.a = float(input->a);
  blob.b = float(input->b);
  return blob;
}

}  // namespace nook::render
