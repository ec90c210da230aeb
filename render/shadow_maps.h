// The shadow map targets, depth images of 16 bits: three lamp cube maps (distance from the
// lamp over 300, written by the lamp pass's shader) and the sun's orthographic map (its window
// depth). A cleared texel holds 1, above every stored value (at most 0.9999): no occluder. They
// are drawn only when the renderer asks (environment change, sun update, switch turns), never per
// frame, and made when first drawn.
#pragma once

#include <array>
#include <functional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "render/gl_objects.h"

namespace nook::render {

inline constexpr int lampShadowSize = 512;
inline constexpr double lampShadowNear = 0.5;
inline constexpr int sunShadowSize = 2048;
inline constexpr double sunDistance = 250;
inline constexpr double sunHalf = 120;
inline constexpr double sunFar = 600;
// The sun's shadow camera always looks at this room point (content axes): mid-room near the window.
inline constexpr double sunTargetContent[3] = {0, -4, 70};

struct CubeTarget {
  Texture cube;
  Framebuffer framebuffer;
};

// Draws the casters of one view with the given view-projection matrix into the bound target.
using DrawCasters = std::function<void(const glm::mat4& viewProjection)>;

class ShadowMaps {
 public:
  ShadowMaps();

  // Draws the cube map of each chosen lamp slot from its position (render axes).
  void drawLamps(const std::array<glm::vec3, 3>& lamps, const std::array<bool, 3>& slots,
                 const std::function<void(int slot)>& useLamp, const DrawCasters& draw);
  // Draws the sun map along the unit direction toward the sun (render axes); returns the sun
  // camera's projection times view.
  glm::mat4 drawSun(const glm::dvec3& sunDirection, const DrawCasters& draw);

  // Binds the maps to the fixed lighting units.
  void bind() const;

 private:
  static void makeLampMap(CubeTarget& target);

  std::array<CubeTarget, 3> lamps_;  // empty until first drawn
  Texture sun_;                      // empty until first drawn
  Framebuffer sunFramebuffer_;
  Texture noLampMap_;  // one texel of "no occluder", bound for a map not drawn yet
  Texture noSunMap_;
};

// The six 90-degree views of a cube camera at `eye`, in GL's face order (+x, -x, +y, -y, +z, -z).
std::array<glm::mat4, 6> cubeFaceViewProjections(const glm::vec3& eye, double near, double far);
// The sun's shadow camera: orthographic, looking at the fixed target from 250 along the direction.
glm::mat4 sunViewProjection(const glm::dvec3& sunDirection);

}  // namespace nook::render
