// The soft contact shadow the walking viewer casts on the floor: stretched away from the nearest
// lit lamp and pulsing gently with each step.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace nook::view {

struct ShadowConstants {
  double length = 6, width = 4.5, band = 3, reach = 40, stretch = 0.9, stride = 20;
  double pulse = 0.25, sway = 0.8, castShift = 0.8, narrow = 0.15;
};
inline constexpr ShadowConstants viewerShadow{};

// What the renderer draws: an ellipse-like blob on the floor (room axes).
struct PlayerShadow {
  glm::dvec3 centre{0};
  glm::dvec3 direction{0};  // along the length A
  glm::dvec3 side{0};       // along the width B
  double length = 0;
  double width = 0;
};

struct ShadowInput {
  glm::dvec2 eye{0};
  glm::dvec2 velocity{0};  // walking velocity (x, z)
  double speed = 1;        // the walk's speed
  double floorY = 0;
  double yaw = 0;                    // shown yaw, used when no lamp is near
  std::vector<glm::dvec3> litLamps;  // positions of the lamps that are on
};

// Keeps the walked distance between frames so the step pulse follows the feet.
class ViewerShadowTracker {
 public:
  explicit ViewerShadowTracker(glm::dvec2 eye) : previous_(eye) {}
  PlayerShadow update(const ShadowInput& in);

 private:
  glm::dvec2 previous_;
  double walked_ = 0;
};

}  // namespace nook::view
