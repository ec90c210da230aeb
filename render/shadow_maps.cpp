#include "render/shadow_maps.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "core/axes.h"
#include "render/shared_uniforms.h"

namespace nook::render {

namespace {

// A depth texture of 16-bit texels, read with nearest sampling and no comparison; every image
// holds `texel` when given, else nothing defined until drawn. A step of 1/65535 of the range lies
// 130 times below the sun's bias (0.002) and 100 times below the lamps' (0.5 of 300), so every
// comparison in the lighting comes out as with 32-bit floats, at half the memory.
Texture makeDepthTexture(GLenum target, int size, const std::uint16_t* texel = nullptr) {
  Texture texture = newTexture();
  glBindTexture(target, texture.id());
  const auto storage = [size, texel](GLenum image) {
    glTexImage2D(image, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, texel);
  };
  if (target == GL_TEXTURE_CUBE_MAP)
    for (int f = 0; f < 6; ++f) storage(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f));
  else
    storage(target);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  return texture;
}

// A target with a depth image only: the maps are drawn without a colour buffer, which spares
// the software rasteriser the colour writes (and the sun pass its fragment shading altogether).
Framebuffer makeDepthFramebuffer() {
  Framebuffer framebuffer = newFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
  gl::drawNoColour();
  return framebuffer;
}

void attachDepth(GLenum image, GLuint texture, const char* what) {
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, image, texture, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error(std::string(what) + " is incomplete");
}

// The maps are drawn between frames too, whatever state the last pass left: the nearest surface
// must win and write its depth.
void prepareDepthPass() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

// Depth 1 everywhere: no occluder.
void clearToFar() {
  gl::clearDepth(1);
  glClear(GL_DEPTH_BUFFER_BIT);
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
  const glm::dvec3 target = contentToRender({sunTargetContent[0], sunTargetContent[1], sunTargetContent[2]});
  const glm::dvec3 eye = target + sunDirection * sunDistance;
  // World up, unless the sun stands straight overhead.
  const glm::dvec3 up = std::abs(sunDirection.y) > 0.9999 ? glm::dvec3(0, 0, -1) : glm::dvec3(0, 1, 0);
  const glm::dmat4 view = glm::lookAt(eye, target, up);
  const glm::dmat4 projection = glm::ortho(-sunHalf, sunHalf, -sunHalf, sunHalf, 1.0, sunFar);
  return glm::mat4(projection * view);
}

ShadowMaps::ShadowMaps() {
  // A map takes its memory (3 MB a lamp, 8 MB the sun) only when first drawn: a lamp that stays
  // off or a night start never needs it. Until then its unit holds a single texel reading as
  // "no occluder", as a cleared map would everywhere.
  const std::uint16_t far = 0xFFFF;
  noLampMap_ = makeDepthTexture(GL_TEXTURE_CUBE_MAP, 1, &far);
  noSunMap_ = makeDepthTexture(GL_TEXTURE_2D, 1, &far);
}

// A map is kept only once its target is whole: one that failed to be made (out of memory, say)
// is made again at the next draw rather than drawn into, incomplete, ever after.
void ShadowMaps::makeLampMap(CubeTarget& target) {
  CubeTarget made{makeDepthTexture(GL_TEXTURE_CUBE_MAP, lampShadowSize), makeDepthFramebuffer()};
  checkGl("lamp shadow map");
  for (int f = 0; f < 6; ++f)
    attachDepth(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), made.cube.id(), "lamp shadow target");
  target = std::move(made);
}

void ShadowMaps::drawLamps(const std::array<glm::vec3, 3>& lamps, const std::array<bool, 3>& slots,
                           const std::function<void(int)>& useLamp, const DrawCasters& draw) {
  prepareDepthPass();
  glViewport(0, 0, lampShadowSize, lampShadowSize);
  for (int slot = 0; slot < 3; ++slot) {
    if (!slots[std::size_t(slot)]) continue;
    if (!lamps_[slot].cube) makeLampMap(lamps_[slot]);
    useLamp(slot);
    glBindFramebuffer(GL_FRAMEBUFFER, lamps_[slot].framebuffer.id());
    const auto views = cubeFaceViewProjections(lamps[slot], lampShadowNear, lampShadowFar);
    for (int f = 0; f < 6; ++f) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f),
                             lamps_[slot].cube.id(), 0);
      clearToFar();
      draw(views[f]);
    }
  }
}

glm::mat4 ShadowMaps::drawSun(const glm::dvec3& sunDirection, const DrawCasters& draw) {
  const glm::mat4 viewProjection = sunViewProjection(sunDirection);
  if (!sun_) {
    Texture map = makeDepthTexture(GL_TEXTURE_2D, sunShadowSize);
    Framebuffer framebuffer = makeDepthFramebuffer();
    checkGl("sun shadow map");
    attachDepth(GL_TEXTURE_2D, map.id(), "sun shadow target");
    sun_ = std::move(map);
    sunFramebuffer_ = std::move(framebuffer);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sunFramebuffer_.id());
  prepareDepthPass();
  glViewport(0, 0, sunShadowSize, sunShadowSize);
  clearToFar();
  draw(viewProjection);
  return viewProjection;
}

void ShadowMaps::bind() const {
  glActiveTexture(GL_TEXTURE0 + sunShadowUnit);
  glBindTexture(GL_TEXTURE_2D, sun_ ? sun_.id() : noSunMap_.id());
  for (int slot = 0; slot < 3; ++slot) {
    glActiveTexture(GLenum(GL_TEXTURE0 + lampShadowUnit0 + slot));
    glBindTexture(GL_TEXTURE_CUBE_MAP, lamps_[slot].cube ? lamps_[slot].cube.id() : noLampMap_.id());
  }
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace nook::render
