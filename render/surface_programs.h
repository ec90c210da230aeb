// The room surfaces' shader, built for the lights that are on. A software rasteriser works out
// every branch of a shader for every pixel, so a lamp that is off and the sun below the horizon
// are left out of the program instead of skipped at run time; each adds exactly nothing, so the
// picture stays the same. All parts share the program of the lights: switching programs between
// many draws makes llvmpipe take fresh memory for each one, which costs more than the shading
// a program made for each paint would save. Programs are built on first use and kept.
#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include <glm/mat4x4.hpp>

#include "render/program_cache.h"
#include "render/shared_uniforms.h"
#include "render/uniform_cache.h"

namespace nook::render {

// The lights a program reads: the lamps that are on and the sun while it shines.
struct LightSet {
  std::array<bool, lampSlots> lamps{};
  bool sun = false;

  unsigned key() const;  // 0 to 15, distinct for distinct sets
};

// The lights the shared values switch on, by the tests the lighting shader makes.
LightSet lightsOf(const SharedUniforms& shared);

// The #define lines that build the lighting functions for the set.
std::string lightDefines(const LightSet& lights);

// Every lamp and the sun: a program that reads them all, whatever their state.
inline constexpr LightSet everyLight{{true, true, true}, true};

class SurfacePrograms {
 public:
  // The program for the lights the values switch on, in use, with the values and the view.
  UniformCache& use(const SharedUniforms& values, const glm::mat4& viewProjection);

 private:
  ProgramCache programs_;
};

}  // namespace nook::render
