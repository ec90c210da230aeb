/*
 * Turns the current drops and leaves into instance records and draws them all as one batch of
 * instanced unit quads. particleInstances fills a CPU vector, moving positions into render axes
 * and scaling paint indices by 1/255. update recomputes the capacity, refills the vector, cuts it
 * to that capacity and marks it not yet uploaded. draw uploads once after each update, grows the
 * GPU buffer only when the capacity rises, and draws six vertices per instance. The constructor
 * binds the quad corners as a per-vertex attribute and three per-instance vec3 attributes.
 */
#include "render/weather_particles.h"

#include <algorithm>
#include <cstddef>

#include "core/axes.h"
#include "render/shader_sources.h"

namespace nook::render {

namespace {

constexpr double leafWidth = 1, leafHeight = 0.7;

ParticleInstance instance(const glm::dvec3& roomPosition, const glm::dvec3& angles, double width, double height,
                          int paint) {
  // Only the position changes axes; angles and sizes pass through as given.
  const glm::dvec3 p = contentToRender(roomPosition);
  return ParticleInstance{{float(p.x), float(p.y), float(p.z)},
                          {float(angles.x), float(angles.y), float(angles.z)},
                          {float(width), float(height), float(paint) / 255.0f}};
}

int indexOf(const Palette& palette, std::string_view name) {
  // An empty name and a name missing from the palette both fall back to paint 0.
  return name.empty() ? 0 : palette.indexOf(name).value_or(0);
}

}  // namespace

void particleInstances(const WeatherEffects& effects, const glm::dvec3& wind, const Palette& palette,
                       std::vector<ParticleInstance>& out) {
  out.clear();
  const Precipitation& precipitation = effects.precipitation();
  const PrecipitationKind kind = precipitation.kind();
  if (kind != PrecipitationKind::none) {
    const PrecipitationLook& look = precipitationLook(kind);
    const int paint = indexOf(palette, kind == PrecipitationKind::rain ? "rain" : "snow");
    // Only rain leans, turned about z by rainTilt of the wind; snow stays upright.
    const double tilt = kind == PrecipitationKind::rain ? rainTilt(wind) : 0;
    for (const Drop& drop : precipitation.drops())
      out.push_back(instance(drop.position, {0, 0, tilt}, look.width, look.height, paint));
  }
  const FallingLeaves& leaves = effects.leaves();
  for (const Leaf& leaf : leaves.leaves()) {
    // The emitter's size scales the 1 by 0.7 leaf quad, so size 2 gives a 2 by 1.4 quad.
    const LeafEmitter& emitter = leaves.emitters()[leaf.emitter];
    out.push_back(instance(leaf.position, leafAngles(leaf), leafWidth * emitter.size, leafHeight * emitter.size,
                           indexOf(palette, emitter.colour)));
  }
}

WeatherParticles::WeatherParticles(const Palette& palette)
    : palette_(palette),
      program_(linkProgram({shaders::particle_vert}, {shaders::particle_frag})),
      uniforms_(program_.id()) {
  vertexArray_ = newVertexArray();
  glBindVertexArray(vertexArray_.id());

  // Two triangles of a quad centred on the origin, one unit wide and high.
  const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  corners_ = newBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, corners_.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  const GLint corner = glGetAttribLocation(program_.id(), "corner");
  glEnableVertexAttribArray(GLuint(corner));
  // Two tightly packed floats per vertex from the corners buffer bound above; no divisor, so they
  // advance per vertex.
  glVertexAttribPointer(GLuint(corner), 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  // The storage is made when the first drops or leaves come: its size follows their emitters.
  instanceBuffer_ = newBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  // Every per-instance attribute uses the whole record as stride and its field's offset, and
  // divisor 1 makes it advance once per instance rather than per vertex.
  const auto perInstance = [&](const char* name, std::size_t offset) {
    const GLuint slot = GLuint(glGetAttribLocation(program_.id(), name));
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(slot, 1);
  };
  perInstance("aCentre", offsetof(ParticleInstance, centre));
  perInstance("aAngles", offsetof(ParticleInstance, angles));
  perInstance("aSizePaint", offsetof(ParticleInstance, sizePaint));
  glBindVertexArray(0);
}

void WeatherParticles::update(const WeatherEffects& effects, const glm::dvec3& wind) {
  // Recomputed each update because the effects' leaf emitters set the leaf share: the larger of
  // the rain and snow counts plus the leaf capacity for the emitter count.
  capacity_ = std::size_t(std::max(rainLook.count, snowLook.count)) +
              std::size_t(leafCapacity(effects.leaves().emitters().size()));
  particleInstances(effects, wind, palette_, instances_);
  // Instances past the capacity are dropped, so the upload always fits the buffer that draw
  // allocates.
  if (instances_.size() > capacity_) instances_.resize(capacity_);
  uploaded_ = false;
}

void WeatherParticles::draw(const glm::mat4& viewProjection) {
  // With no instances nothing is bound or uploaded, and uploaded_ stays false until later
  // instances are drawn.
  if (instances_.empty()) return;
  glBindVertexArray(vertexArray_.id());
  if (!uploaded_) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    // glBufferData with no data allocates new storage and discards the old contents; it runs only
    // when capacity has grown, so the buffer never shrinks.
    if (bufferCapacity_ < capacity_) {
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(ParticleInstance)), nullptr, GL_DYNAMIC_DRAW);
      bufferCapacity_ = capacity_;
    }
    // Only the live instances are written, starting at the buffer's beginning.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances_.size() * sizeof(ParticleInstance)), instances_.data());
    uploaded_ = true;
  }
  glUseProgram(program_.id());
  uniforms_.set("uViewProjection", viewProjection);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(instances_.size()));
  glBindVertexArray(0);
}

}  // namespace nook::render
