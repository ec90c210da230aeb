// The room surfaces' shader, built for what a part's paint and the lights need. A software
// rasteriser works out every branch of a shader for every pixel, so a lamp that is off, the sun
// below the horizon, layers a part does not have, texture coordinates a plain colour does not
// need and the season's seeds where it hides nothing are left out of the program instead of
// skipped at run time; each left-out term adds exactly nothing, so the picture stays the same.
// Programs are built on first use and kept.
#pragma once

#include <array>
#include <string>
#include <string_view>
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

struct SurfaceVariant {
  // Some layer is a texture image; without one, every layer is one plain palette colour and the
  // paint is the top layer's colour, given as a uniform (no texture to sample, no coordinates).
  bool textured = true;
  int layers = 1;                       // 1 to 3: the textured layers the program reads
  bool seeds = false;                   // the season's density can hide some of the part's items
  bool litWindows = false;              // the part's paint holds windows lit by the hour
  LightSet lights;

  // Distinct for distinct variants.
  unsigned key() const;
};

// The #define lines that build the surface shaders for the variant.
std::string variantDefines(const SurfaceVariant& variant);

class SurfacePrograms {
 public:
  // Starts a pass: every program handed out from now on receives these values before it draws.
  void beginPass(const SharedUniforms& shared, const glm::mat4& viewProjection);
  // The variant's program, in use, with the pass's values.
  UniformCache& use(const SurfaceVariant& variant);

 private:
  ProgramCache programs_;
  std::unordered_map<unsigned, int> passOf_;  // by variant: the pass whose values it holds
  SharedUniforms shared_;
  glm::mat4 viewProjection_{1};
  int pass_ = 0;
};

}  // namespace nook::render
