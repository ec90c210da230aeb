#include "render/shadow_maps.h"

#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "core/axes.h"
#include "render/shared_uniforms.h"

namespace nook::render {

namespace {

// Clears to white (no occluder) and restores the previous clear colour afterwards.
class WhiteClear {
 public:
  WhiteClear() { glGetFloatv(GL_COLOR_CLEAR_VALUE, previous_); glClearColor(1, 1, 1, 1); }
  ~WhiteClear() { glClearColor(previous_[0], previous_[1], previous_[2], previous_[3]); }
  WhiteClear(const WhiteClear&) = delete;
  WhiteClear& operator=(const WhiteClear&) = delete;

 private:
  GLfloat previous_[4] = {0, 0, 0, 0};
};

Renderbuffer makeDepth(int size) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  Renderbuffer depth(id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
  return depth;
}

Framebuffer makeFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return Framebuffer(id);
}

}  // namespace

std::array<glm::mat4, 6> cubeFaceViewProjections(const glm::vec3& eye, double near, double far) {
  const glm::mat4 projection = glm::perspective(float(glm::radians(90.0)), 1.0f, float(near), float(far));
  // GL's cube map faces are addressed with these looking and up directions.
  const glm::vec3 look[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const glm::vec3 up[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
  std::array<glm::mat4, 6> out;
  for (int f = 0; f < 6; ++f) out[f] = projection * glm::lookAt(eye, eye + look[f], up[f]);
  return out;
}

glm::mat4 sunViewProjection(const glm::dvec3& sunDirection) {
  const glm::dvec3 target =
      contentToRender({sunTargetContent[0], sunTargetContent[1], sunTargetContent[2]});
  const glm::dvec3 eye = target + sunDirection * sunDistance;
  // World up, unless the sun stands straight overhead.
  const glm::dvec3 up = std::abs(sunDirection.y) > 0.9999 ? glm::dvec3(0, 0, -1) : glm::dvec3(0, 1, 0);
  const glm::dmat4 view = glm::lookAt(eye, target, up);
  const glm::dmat4 projection = glm::ortho(-sunHalf, sunHalf, -sunHalf, sunHalf, 1.0, sunFar);
  return glm::mat4(projection * view);
}

ShadowMaps::ShadowMaps() {
  for (CubeTarget& target : lamps_) {
    GLuint id = 0;
    glGenTextures(1, &id);
    target.cube = Texture(id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, id);
    for (int f = 0; f < 6; ++f)
      glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA8, lampShadowSize, lampShadowSize, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    target.depth = makeDepth(lampShadowSize);
    target.framebuffer = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth.id());
    // Until the first draw every face reads as "no occluder".
    WhiteClear white;
    for (int f = 0; f < 6; ++f) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), id, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }
  const std::vector<std::uint8_t> white(std::size_t(sunShadowSize) * sunShadowSize * 4, 255);
  sun_ = makeTexture2D(sunShadowSize, sunShadowSize, white.data());
  sunDepth_ = makeDepth(sunShadowSize);
  sunFramebuffer_ = makeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, sunFramebuffer_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sun_.id(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sunDepth_.id());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("sun shadow target is incomplete");
}

void ShadowMaps::drawLamps(const std::array<glm::vec3, 3>& lamps, const std::array<bool, 3>& slots,
                           const std::function<void(int)>& useLamp, const DrawCasters& draw) {
  WhiteClear white;
  glViewport(0, 0, lampShadowSize, lampShadowSize);
  for (int slot = 0; slot < 3; ++slot) {
    if (!slots[std::size_t(slot)]) continue;
    useLamp(slot);
    glBindFramebuffer(GL_FRAMEBUFFER, lamps_[slot].framebuffer.id());
    const auto views = cubeFaceViewProjections(lamps[slot], lampShadowNear, lampShadowFar);
    for (int f = 0; f < 6; ++f) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f),
                             lamps_[slot].cube.id(), 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      draw(views[f]);
    }
  }
}

glm::mat4 ShadowMaps::drawSun(const glm::dvec3& sunDirection, const DrawCasters& draw) {
  const glm::mat4 viewProjection = sunViewProjection(sunDirection);
  WhiteClear white;
  glBindFramebuffer(GL_FRAMEBUFFER, sunFramebuffer_.id());
  glViewport(0, 0, sunShadowSize, sunShadowSize);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw(viewProjection);
  return viewProjection;
}

void ShadowMaps::bind() const {
  glActiveTexture(GL_TEXTURE0 + sunShadowUnit);
  glBindTexture(GL_TEXTURE_2D, sun_.id());
  for (int slot = 0; slot < 3; ++slot) {
    glActiveTexture(GLenum(GL_TEXTURE0 + lampShadowUnit0 + slot));
    glBindTexture(GL_TEXTURE_CUBE_MAP, lamps_[slot].cube.id());
  }
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace nook::render
