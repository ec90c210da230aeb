// The locate mask drawn on the GPU and searched on the CPU (see locate_pass.h).
#include "render/locate_pass.h"

#include "render/locate_mask.h"
#include "render/renderer.h"
#include "render/shader_sources.h"

namespace nook::render {

LocatePass::LocatePass(int width, int height)
    : program_(linkProgram({shaders::surface_vert}, {shaders::surface_paint, shaders::mask_frag})),
      uniforms_(program_.id()),
      mask_(makeColourTarget(width, height)) {}

std::optional<DevicePoint> LocatePass::locate(std::string_view objectId, const glm::mat4& viewProjection,
                                              const SharedUniforms& shared, const DrawNamedParts& draw) {
  const int width = mask_.width;
  const int height = mask_.height;
  glBindFramebuffer(GL_FRAMEBUFFER, mask_.framebuffer.id());
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // With depth testing and depth writes on, nearer black parts hide the object where the view
  // would.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  GLfloat previous[4];
  // The caller's clear colour is saved and restored around the black clear, so later passes clear
  // as before.
  glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(previous[0], previous[1], previous[2], previous[3]);

  glUseProgram(program_.id());
  uniforms_.set("uViewProjection", viewProjection);
  uniforms_.set("uWind", shared.wind);
  uniforms_.set("uFlutter", shared.flutter);
  uniforms_.set("uGust", shared.gust);
  // Every part is named (by its object id): the object's parts white, every other one black.
  draw(uniforms_, viewProjection, [&](const SceneGroup& group, std::size_t i) {
    // Each part's mask value is set just before it is drawn: 1 for parts of the sought object, 0
    // for the rest.
    uniforms_.set("uMaskValue", group.objects.parts()[i].objectId == objectId ? 1.0f : 0.0f);
  });

  const std::vector<std::uint8_t> texels = readColourTarget(mask_);
  std::vector<std::uint8_t> inMask(std::size_t(width) * height);
  // Each texel is taken as 4 bytes, and only the first channel is tested, at half intensity, to
  // decide mask membership.
  for (std::size_t i = 0; i < inMask.size(); ++i) inMask[i] = texels[i * 4] > 127 ? 1 : 0;
  const auto best = largestCross(inMask, width, height);
  if (!best) return std::nullopt;
  // The pixel centre is mapped to device coordinates, with row 0 at the top. With a width of 100,
  // x = 49 gives 49.5 / 100 * 2 - 1 = -0.01.
  return DevicePoint{(best->x + 0.5) / width * 2 - 1, 1 - (best->row + 0.5) / height * 2};
}

}  // namespace nook::render
