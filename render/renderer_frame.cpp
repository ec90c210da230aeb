// Drawing a frame: the room's parts into the G-buffer, the palette pass into the picture, and
// the picture enlarged with nearest sampling into the target's rectangle.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "render/face_culling.h"
#include "render/frustum.h"
#include "render/png_encode.h"
#include "render/renderer.h"
#include "render/renderer_gpu.h"
#include "render/weather_particles.h"

namespace nook::render {

unsigned Renderer::layerTexture(const ResolvedLayer& layer) {
  auto found = gpu_->layerTextures.find(layer.key);
  if (found != gpu_->layerTextures.end()) return found->second.id();
  Texture texture;
  if (layer.image) {
    texture = makeTexture2D(layer.image->width, layer.image->height, layer.image->rgba.data());
  } else {
    const std::uint8_t texel[4] = {std::uint8_t(layer.colourIndex), 0, 0, 255};
    texture = makeTexture2D(1, 1, texel);
  }
  const GLuint id = texture.id();
  gpu_->layerTextures.emplace(layer.key, std::move(texture));
  return id;
}

bool Renderer::anyImageLayer(const BuiltPart& part, LayerFacts& known,
                             const std::function<bool(const std::vector<std::uint8_t>& rgba)>& test) {
  for (const ResolvedLayer& layer : part.layers) {
    if (!layer.image) continue;
    auto found = known.find(layer.key);
    if (found == known.end()) found = known.emplace(layer.key, test(layer.image->rgba)).first;
    if (found->second) return true;
  }
  return false;
}

bool Renderer::opaqueLayers(const BuiltPart& part) {
  // The surface shader cuts a hole wherever a layer's alpha is at most one half.
  return !anyImageLayer(part, holedLayers_, [](const std::vector<std::uint8_t>& rgba) {
    for (std::size_t t = 3; t < rgba.size(); t += 4)
      if (rgba[t] <= 127) return true;
    return false;
  });
}

void Renderer::bindLayers(const PartUniforms& at, const BuiltPart& part, std::array<unsigned, 3>& bound) {
  // A slot the layer list does not fill repeats the first layer.
  const std::size_t made = gpu_->layerTextures.size();
  std::array<unsigned, 3> textures{};
  for (std::size_t slot = 0; slot < textures.size(); ++slot)
    textures[slot] = layerTexture(slot < part.layers.size() ? part.layers[slot] : part.layers[0]);
  // Making a texture binds it to the active unit, which then no longer holds what `bound` says.
  if (gpu_->layerTextures.size() != made) bound = {};
  for (std::size_t slot = 0; slot < textures.size(); ++slot) {
    if (bound[slot] == textures[slot]) continue;
    glActiveTexture(GLenum(GL_TEXTURE0 + slot));
    glBindTexture(GL_TEXTURE_2D, textures[slot]);
    bound[slot] = textures[slot];
  }
  glUniform1f(at.layerCount, float(part.layers.size()));
  glUniform1f(at.density, float(part.density));
  glUniform1f(at.swayOn, part.sway ? 1.0f : 0.0f);
  glUniform1f(at.swayBase, part.sway ? float(-part.sway->base) : 0.0f);
  glUniform1f(at.swayAmount, part.sway ? float(part.sway->amount) : 0.0f);
}

float Renderer::swayReach(const BuiltPart& part, float height) const {
  // The bend grows with the height above the sway base (the gust factor is at most 1); the
  // flutter is at most 0.06 times the wind speed along each axis.
  const float speed = glm::length(shared_.wind);
  return speed * (std::max(0.0f, height) * float(std::abs(part.sway->amount)) + 0.06f * 1.7321f);
}

void Renderer::drawParts(UniformCache& program, RenderLayer layer, bool paint, const glm::mat4& viewProjection,
                         const PartFilter& include,
                         const std::function<void(const SceneGroup&, std::size_t)>& perPart) {
  // Locations are looked up once per pass, not once per part.
  const PartUniforms at{program["uModel"],  program["uNormalMatrix"], program["uLayerCount"], program["uDensity"],
                        program["uSwayOn"], program["uSwayBase"],     program["uSwayAmount"]};
  if (paint) {
    program.set("uLayer0", 0);
    program.set("uLayer1", 1);
    program.set("uLayer2", 2);
  }
  std::array<unsigned, 3> bound{};
  DrawRanges ranges;
  FaceCulling culling;
  for (std::size_t g = 0; g < gpu_->groups.size(); ++g) {
    const SceneGroup& group = *gpu_->groups[g];
    if (!group.visible) continue;
    const auto& parts = group.objects.parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (!group.onLayer(i, layer)) continue;
      if (include && !include(g, i)) continue;
      const glm::dmat4 model = group.model(i);
      const glm::mat4 modelF(model);
      const glm::mat4 clipFromLocal = viewProjection * modelF;
      // Swaying parts bend in the view pass: their boxes (in render axes) grow by the farthest the
      // wind moves them.
      const bool bends = layer == RenderLayer::view && parts[i].sway;
      const float swayBase = bends ? float(-parts[i].sway->base) : 0.0f;
      const auto reach = [&](const Bounds& local) {
        const Bounds world = worldBox(modelF, local, 0);
        if (world.empty) return world;
        return grown(world, (bends ? swayReach(parts[i], world.max.y - swayBase) : 0.0f) + cullSlack);
      };
      const auto reaches = [&](const Bounds& local) {
        if (!bends && !cullBehindStill_) return !outsideView(clipFromLocal, grown(local, cullSlack));
        const Bounds world = reach(local);
        if (world.empty || outsideView(viewProjection, world)) return false;
        return !cullBehindStill_ || !gpu_->kept->hides(viewProjection, world);
      };
      if (!reaches(group.bounds[i])) continue;
      // Foliage items the season thins out would be discarded fragment by fragment; the margin
      // leaves an item whose seed lies a rounding step above the density to the shader.
      const float shownSeeds = paint ? float(parts[i].density) + 1e-6f : std::numeric_limits<float>::infinity();
      const auto visibleRuns = [&](DrawRanges& runs) {
        runs.clear();
        for (const MeshChunk& chunk : group.chunks[i])
          if (chunk.lowestSeed <= shownSeeds && reaches(chunk.bounds)) runs.add(chunk);
      };
      const GpuMesh& mesh = layer == RenderLayer::view ? group.meshes[i] : group.casterMeshes[i];
      const DrawRanges* runs = &ranges;
      const GpuMesh* gathered = nullptr;
      if (cullBehindStill_) {
        if (gpu_->visibleRuns.size() <= g) gpu_->visibleRuns.resize(g + 1);
        gpu_->visibleRuns[g].resize(parts.size());
        RendererGpu::VisibleRuns& known = gpu_->visibleRuns[g][i];
        const float windSpeed = glm::length(shared_.wind);
        if (known.depthRead != gpu_->kept->depthReads() || known.clipFromLocal != clipFromLocal ||
            known.windSpeed != windSpeed || known.shownSeeds != shownSeeds) {
          visibleRuns(known.ranges);
          known = RendererGpu::VisibleRuns{
              gpu_->kept->depthReads(), clipFromLocal, windSpeed, shownSeeds, std::move(known.ranges),
              std::move(known.gathered)};
          // Shadow casters keep positions alone, in a layout of their own.
          if (mesh.indexed && layer == RenderLayer::view) {
            if (!known.gathered) known.gathered = sharingVertices(mesh);
            known.gathered->copyIndices(mesh, known.ranges);
          }
        }
        runs = &known.ranges;
        if (known.gathered) gathered = &*known.gathered;
      } else {
        visibleRuns(ranges);
      }
      if (runs->empty()) continue;
      glUniformMatrix4fv(at.model, 1, GL_FALSE, &modelF[0][0]);
      if (paint) {
        const glm::mat3 normalMatrix(glm::transpose(glm::inverse(glm::dmat3(model))));
        glUniformMatrix3fv(at.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        bindLayers(at, parts[i], bound);
      }
      if (perPart) perPart(group, i);
      // Shadow casters carry no paint, so only a painted pass can meet a hole in a layer.
      const std::optional<GLenum> outward = group.closedWinding[i];
      const bool oneSided =
          outward && (!paint || opaqueLayers(parts[i])) && beyondNearPlane(viewProjection, reach(group.bounds[i]));
      culling.set(oneSided ? std::optional(frontFaceFor(*outward, modelF)) : std::nullopt);
      if (gathered)
        gathered->draw();
      else
        mesh.draw(*runs);
    }
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

void Renderer::drawSurfaces(const glm::mat4& viewProjection) {
  glUseProgram(gpu_->surfaceProgram.id());
  UniformCache& program = *gpu_->surfaceUniforms;
  program.set("uViewProjection", viewProjection);
  gpu_->shadows.bind();
  if (!keepStill_) {
    applySharedUniforms(program, shared_);
    drawParts(program, RenderLayer::view, true, viewProjection, {}, {});
    return;
  }
  drawStill(viewProjection);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->kept->target().framebuffer.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu_->gbuffer.framebuffer.id());
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu_->gbuffer.framebuffer.id());
  // The still parts under a contact blob again, over their own kept depth: the same triangles
  // give the same depths, so they win exactly where they showed, and write the blob channel
  // alone. Outside the blob's pixels they would only repeat the kept picture.
  glUseProgram(gpu_->blobProgram.id());
  gpu_->blobUniforms->set("uViewProjection", viewProjection);
  applySharedUniforms(*gpu_->blobUniforms, shared_);
  glColorMask(GL_FALSE, GL_FALSE, GL_TRUE, GL_FALSE);
  const std::array<std::pair<const ContactBlob*, float>, 2> blobs{
      {{&shared_.catBlob, shared_.catBlob.band}, {&shared_.playerBlob, playerBlobBand}}};
  for (const auto& [blob, band] : blobs) {
    const Viewport pixels = blobArea(viewProjection, *blob, band);
    if (pixels.width <= 0 || pixels.height <= 0) continue;
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.x, pixels.y, pixels.width, pixels.height);
    glDepthFunc(GL_LEQUAL);
    // Only the runs of triangles that reach the blob's pixels are sent.
    const glm::mat4 blobView =
        narrowedToPixels(pixels.x, pixels.y, pixels.width, pixels.height, width_, height_) * viewProjection;
    drawParts(*gpu_->blobUniforms, RenderLayer::view, true, blobView,
              // Copied in: Clang before 16 cannot capture a structured binding itself.
              [&, blob = blob, band = band](std::size_t g, std::size_t i) {
                return gpu_->kept->parts()[g][i] && underBlob(*gpu_->groups[g], i, *blob, band);
              },
              {});
    glDepthFunc(GL_LESS);
    glDisable(GL_SCISSOR_TEST);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  flushStage();
  // The moving parts: whatever lies wholly behind the kept depth cannot pass the depth test.
  glUseProgram(gpu_->surfaceProgram.id());
  applySharedUniforms(program, shared_);
  cullBehindStill_ = true;
  drawParts(program, RenderLayer::view, true, viewProjection,
            [&](std::size_t g, std::size_t i) { return !gpu_->kept->parts()[g][i]; }, {});
  cullBehindStill_ = false;
  flushStage();
}

void Renderer::flushStage() {
  // A software rasteriser works out the vertices of every draw on this thread and fills the
  // pixels on its own threads only once the work is handed over; handing over each stage lets
  // its pixels be filled while this thread goes through the next stage's vertices, instead of
  // one after the other. A GPU merely gets its work a little earlier.
  glFlush();
}

void Renderer::renderPicture() {
  gpu_->showing.forget();
  drawPicture();
}

void Renderer::drawPicture() {
  const glm::mat4 viewProjection(this->viewProjection());
  glBindFramebuffer(GL_FRAMEBUFFER, gpu_->gbuffer.framebuffer.id());
  glViewport(0, 0, width_, height_);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 1, 1);
  gl::clearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const glm::vec3 cameraPosition(camera_.position);
  drawSurfaces(viewProjection);
  // Drawn after every surface, so what lies behind the kept depth of the still parts is hidden.
  if (keepStill_)
    gpu_->cat->draw(viewProjection, shared_, [&](const Bounds& box) { return gpu_->kept->hides(viewProjection, box); });
  else
    gpu_->cat->draw(viewProjection, shared_);
  flushStage();
  gpu_->particles->draw(viewProjection);
  // The sky fills what nothing covered (its depth lies behind every surface), writing no depth;
  // over the kept parts only where they leave it open.
  glDepthMask(GL_FALSE);
  if (!keepStill_) {
    gpu_->skyDome->draw(viewProjection, cameraPosition, skyInputs());
  } else if (const Viewport& sky = gpu_->kept->skyArea(); sky.width > 0) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(sky.x, sky.y, sky.width, sky.height);
    gpu_->skyDome->draw(viewProjection, cameraPosition, skyInputs());
    glDisable(GL_SCISSOR_TEST);
  }
  glDepthMask(GL_TRUE);

  glBindFramebuffer(GL_FRAMEBUFFER, gpu_->picture.framebuffer.id());
  gpu_->palettePass.draw(gpu_->gbuffer.colour.id(), width_, height_);
  checkGl("frame");
}

void Renderer::render(unsigned targetFramebuffer, const Viewport& viewport, ScreenRecord* screen) {
  std::optional<ScreenShowing::Shown> before = gpu_->showing.forget();
  drawPicture();
  gpu_->showing.show(gpu_->picture, std::move(before), targetFramebuffer, viewport, screen);
}

bool Renderer::showAgain(unsigned targetFramebuffer, const Viewport& viewport, std::span<const Viewport> areas) {
  return gpu_->showing.showAgain(gpu_->picture, targetFramebuffer, viewport, areas);
}

std::vector<std::uint8_t> Renderer::pixels() const {
  return encodePng(readColourTarget(gpu_->picture), width_, height_);
}

std::vector<std::uint8_t> Renderer::gbufferTexels() const { return readColourTarget(gpu_->gbuffer); }

}  // namespace nook::render
