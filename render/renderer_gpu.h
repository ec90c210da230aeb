// What the renderer holds on the GPU, kept out of its public header so that its callers never
// see GL: the scene's groups with their meshes and layer textures, the programs, the targets,
// the shadow maps and the passes. Only the renderer's own files include this.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "render/cat_meshes.h"
#include "render/gl_objects.h"
#include "render/gpu_mesh.h"
#include "render/kept_still.h"
#include "render/locate_pass.h"
#include "render/palette_pass.h"
#include "render/part_chunks.h"
#include "render/scene_group.h"
#include "render/screen_showing.h"
#include "render/shadow_pass.h"
#include "render/sky_dome.h"
#include "render/uniform_cache.h"
#include "render/weather_particles.h"

namespace nook::render {

struct RendererGpu {
  ShadowPass shadows;
  std::vector<std::unique_ptr<SceneGroup>> groups;  // the room first, then the world, then props
  SceneGroup* roomGroup = nullptr;
  SceneGroup* worldGroup = nullptr;
  std::map<std::string, Texture, std::less<>> layerTextures;

  Program surfaceProgram;
  Program blobProgram;  // the contact blob channel alone
  std::unique_ptr<UniformCache> surfaceUniforms;
  std::unique_ptr<UniformCache> blobUniforms;

  ColourTarget gbuffer;
  std::unique_ptr<KeptStill> kept;  // the G-buffer of the still parts alone, without contact blobs
  ColourTarget picture;
  ScreenShowing showing;
  std::unique_ptr<LocatePass> locating;
  PalettePass palettePass;
  std::unique_ptr<SkyDome> skyDome;
  std::unique_ptr<CatMeshes> cat;
  std::unique_ptr<WeatherParticles> particles;

  // The runs of a part that passed the tests against the kept depth, kept while nothing they
  // depend on changes: testing every leaf ball of the swaying trees is the dearest work of a
  // frame on the CPU, and its answer only changes with the camera, the depth or the wind.
  struct VisibleRuns {
    int depthRead = -1;
    glm::mat4 clipFromLocal{0};
    float windSpeed = -1;
    float shownSeeds = -1;
    DrawRanges ranges;
    // The runs of an indexed mesh gathered into one list, sent as one draw instead of one per
    // run: made once, filled again whenever the runs change.
    std::optional<GpuMesh> gathered;
  };
  std::vector<std::vector<VisibleRuns>> visibleRuns;  // by group and part
};

}  // namespace nook::render
