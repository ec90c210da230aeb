// Rain or snow and falling leaves as one batch of instanced quads. The instance records are
// filled on the CPU from the weather effects' plain arrays, at most rain's 420 drops and 40
// leaves per emitter of the effects handed over, uploaded once per frame and drawn opaque into
// the G-buffer with light 0.75, no blob and fog depth 1.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "content/palette.h"
#include "environment/weather_effects.h"
#include "render/gl_objects.h"
#include "render/uniform_cache.h"

namespace nook::render {

// One quad: centre (render axes), turns about x, y, z, width, height and paint index / 255.
struct ParticleInstance {
  float centre[3];
  float angles[3];
  float sizePaint[3];
};

// The quads of the current drops and leaves, rain or snow first. Leaves take their emitter's
// colour (index 0 when the palette lacks it or the foliage is textured). Rain leans with the
// wind (room axes).
void particleInstances(const WeatherEffects& effects, const glm::dvec3& wind, const Palette& palette,
                       std::vector<ParticleInstance>& out);

class WeatherParticles {
 public:
  explicit WeatherParticles(const Palette& palette);

  // Takes the drops and leaves to draw from now on (beyond capacity they are dropped); the
  // effects' leaf emitters set the capacity.
  void update(const WeatherEffects& effects, const glm::dvec3& wind);
  std::size_t count() const { return instances_.size(); }
  std::size_t capacity() const { return capacity_; }

  void draw(const glm::mat4& viewProjection);

 private:
  const Palette& palette_;
  std::size_t capacity_ = 0;
  std::size_t bufferCapacity_ = 0;  // instances the GPU buffer holds
  std::vector<ParticleInstance> instances_;
  bool uploaded_ = false;
  Program program_;
  UniformCache uniforms_;
  VertexArray vertexArray_;
  Buffer corners_;
  Buffer instanceBuffer_;
};

}  // namespace nook::render
