#include "render/surface_programs.h"

#include "render/shader_sources.h"

namespace nook::render {

unsigned LightSet::key() const {
  unsigned bits = sun ? 1u : 0u;
  for (std::size_t slot = 0; slot < lamps.size(); ++slot)
    if (lamps[slot]) bits |= 2u << slot;
  return bits;
}

LightSet lightsOf(const SharedUniforms& shared) {
  LightSet lights;
  for (std::size_t slot = 0; slot < lights.lamps.size(); ++slot) lights.lamps[slot] = shared.lampOn[slot] >= 0.5f;
  lights.sun = shared.sunPower > 0;
  return lights;
}

std::string lightDefines(const LightSet& lights) {
  std::string defines;
  for (std::size_t slot = 0; slot < lights.lamps.size(); ++slot)
    if (lights.lamps[slot]) defines += "#define LAMP" + std::to_string(slot) + "\n";
  if (lights.sun) defines += "#define SUN\n";
  return defines;
}

UniformCache& SurfacePrograms::use(const SharedUniforms& values, const glm::mat4& viewProjection) {
  const LightSet lights = lightsOf(values);
  UniformCache& uniforms = programs_.use(lights.key(), [&lights] {
    const std::string defines = lightDefines(lights);
    return linkProgram({shaders::surface_vert},
                       {defines, shaders::lighting, shaders::surface_paint, shaders::surface_frag});
  });
  applySharedUniforms(uniforms, values);
  uniforms.set("uViewProjection", viewProjection);
  return uniforms;
}

}  // namespace nook::render
