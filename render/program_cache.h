// Shader variants built on first use under a key and kept for the renderer's lifetime: each is
// a few kilobytes of compiled code, and a variant once needed (a lamp switched on, a paint) is
// likely to be needed again.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "render/gl_objects.h"
#include "render/uniform_cache.h"

namespace nook::render {

class ProgramCache {
 public:
  // The program under `key`, made by `build` the first time, now in use.
  UniformCache& use(unsigned key, const std::function<Program()>& build);

 private:
  struct Built {
    Program program;
    UniformCache uniforms;
  };
  std::unordered_map<unsigned, std::unique_ptr<Built>> built_;
};

}  // namespace nook::render
