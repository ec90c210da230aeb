/*
 * Works out a surface shader variant from a part's paint and the lights in force, writes its
 * #define header and packs it into a numeric key. use links a program the first time its key is
 * seen and keeps it in the program cache. beginPass stores the pass's shared values and
 * view-projection and bumps a pass counter. Each program then receives those values once per pass,
 * on its first use in that pass, so beginPass must come before the pass's use calls.
 */
#include "render/surface_programs.h"

#include "render/shader_sources.h"

namespace nook::render {

// Bit 0 is the sun and bits 1 to 3 are lamp slots 0 to 2; the sun with lamp 2 gives 1 | 8 = 9.
unsigned LightSet::key() const {
  unsigned bits = sun ? 1u : 0u;
  for (std::size_t slot = 0; slot < lamps.size(); ++slot)
    if (lamps[slot]) bits |= 2u << slot;
  return bits;
}

LightSet lightsOf(const SharedUniforms& shared) {
  LightSet lights;
  // A lamp counts as on at lampOn >= 0.5 and the sun at any positive power.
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

unsigned SurfaceVariant::key() const {
  // Layers (1 to 3) fill bits 0 and 1, then seeds 4, lit windows 8, textured 16 and the light key
  // from bit 5; two textured layers lit by the sun alone give 2 | 16 | 32 = 50.
  return unsigned(layers) | (seeds ? 4u : 0u) | (litWindows ? 8u : 0u) | (textured ? 16u : 0u) | lights.key() << 5;
}

std::string variantDefines(const SurfaceVariant& variant) {
  std::string defines = "#define LAYERS " + std::to_string(variant.layers) + "\n";
  if (variant.textured) defines += "#define TEXTURED\n";
  if (variant.seeds) defines += "#define SEEDS\n";
  if (variant.litWindows) defines += "#define LIT_WINDOWS\n";
  return defines + lightDefines(variant.lights);
}

void SurfacePrograms::beginPass(const SharedUniforms& shared, const glm::mat4& viewProjection) {
  shared_ = shared;
  viewProjection_ = viewProjection;
  ++pass_;
}

UniformCache& SurfacePrograms::use(const SurfaceVariant& variant) {
  const unsigned key = variant.key();
  UniformCache& uniforms = programs_.use(key, [&variant] {
    const std::string defines = variantDefines(variant);
    return linkProgram({defines, shaders::surface_vert},
                       {defines, shaders::lighting, shaders::surface_paint, shaders::surface_frag});
  });
  // A key met for the first time starts at -1, which never equals pass_, so its program always
  // receives the values.
  int& applied = passOf_.try_emplace(key, -1).first->second;
  // Uniform values stay set in a GL program between draws, so a second use in the same pass skips
  // the re-send.
  if (applied != pass_) {
    applySharedUniforms(uniforms, shared_);
    uniforms.set("uViewProjection", viewProjection_);
    applied = pass_;
  }
  return uniforms;
}

}  // namespace nook::render
