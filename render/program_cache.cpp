/*
 * Builds each keyed program and its uniform cache on the first request, keeps both for later, and
 * binds the program on every request.
 */
#include "render/program_cache.h"

namespace nook::render {

UniformCache& ProgramCache::use(unsigned key, const std::function<Program()>& build) {
  std::unique_ptr<Built>& built = built_[key];
  if (!built) {
    Program program = build();
    const GLuint id = program.id();
    built = std::make_unique<Built>(Built{std::move(program), UniformCache(id)});
  }
  glUseProgram(built->program.id());
  return built->uniforms;
}

}  // namespace nook::render
