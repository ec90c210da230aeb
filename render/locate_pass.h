// Locating an object on screen: draws every part into a mask target of the render size (the
// object's parts white, all others black, with the view's depth test) and reads it back to find
// the object's most central pixel. It owns the mask target and its program; the target is made
// again on resize, and it draws only when asked, never per frame.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include <glm/mat4x4.hpp>

#include "render/gl_objects.h"
#include "render/scene_group.h"
#include "render/shared_uniforms.h"
#include "render/uniform_cache.h"

namespace nook::render {

struct DevicePoint;

// Sets the uniforms of one part before it is drawn.
using PerPart = std::function<void(const SceneGroup& group, std::size_t part)>;
// Draws every part of the view with the bound `program`, whose uViewProjection is already set
// to `viewProjection`, calling `perPart` before each.
using DrawNamedParts =
    std::function<void(UniformCache& program, const glm::mat4& viewProjection, const PerPart& perPart)>;

class LocatePass {
 public:
  LocatePass(int width, int height);

  void resize(int width, int height) { mask_ = makeColourTarget(width, height); }
  // Where the object shows most centrally, or none when it covers no pixel.
  std::optional<DevicePoint> locate(std::string_view objectId, const glm::mat4& viewProjection,
                                    const SharedUniforms& shared, const DrawNamedParts& draw);

 private:
  Program program_;
  UniformCache uniforms_;
  ColourTarget mask_;
};

}  // namespace nook::render
