#include "render/surface_programs.h"

#include "render/shader_sources.h"

namespace nook::render {

unsigned SurfaceVariant::key() const {
  unsigned bits = unsigned(layers) | (seeds ? 4u : 0u) | (litWindows ? 8u : 0u) | (sun ? 16u : 0u) |
                  (textured ? 32u : 0u);
  for (int slot = 0; slot < lampSlots; ++slot)
    if (lamps[std::size_t(slot)]) bits |= 64u << slot;
  return bits;
}

void setLights(SurfaceVariant& variant, const SharedUniforms& shared) {
  // The same tests the lighting shader makes before it adds a lamp's or the sun's light.
  for (std::size_t slot = 0; slot < variant.lamps.size(); ++slot) variant.lamps[slot] = shared.lampOn[slot] >= 0.5f;
  variant.sun = shared.sunPower > 0;
}

std::string variantDefines(const SurfaceVariant& variant) {
  std::string defines = "#define LAYERS " + std::to_string(variant.layers) + "\n";
  if (variant.textured) defines += "#define TEXTURED\n";
  if (variant.seeds) defines += "#define SEEDS\n";
  if (variant.litWindows) defines += "#define LIT_WINDOWS\n";
  for (int slot = 0; slot < lampSlots; ++slot)
    if (variant.lamps[std::size_t(slot)]) defines += "#define LAMP" + std::to_string(slot) + "\n";
  if (variant.sun) defines += "#define SUN\n";
  return defines;
}

void SurfacePrograms::beginPass(const SharedUniforms& shared, const glm::mat4& viewProjection) {
  shared_ = shared;
  viewProjection_ = viewProjection;
  ++pass_;
}

UniformCache& SurfacePrograms::use(const SurfaceVariant& variant) {
  std::unique_ptr<Built>& built = built_[variant.key()];
  if (!built) {
    const std::string defines = variantDefines(variant);
    Program program = linkProgram({defines, shaders::surface_vert},
                                  {defines, shaders::lighting, shaders::surface_paint, shaders::surface_frag});
    const GLuint id = program.id();
    built = std::make_unique<Built>(Built{std::move(program), UniformCache(id)});
  }
  glUseProgram(built->program.id());
  if (built->pass != pass_) {
    applySharedUniforms(built->uniforms, shared_);
    built->uniforms.set("uViewProjection", viewProjection_);
    built->pass = pass_;
  }
  return built->uniforms;
}

}  // namespace nook::render
