// Where the viewer may walk: the room camera's walk rectangle shrunk by the viewer's radius, less
// the footprints of furniture that stands on the floor. Moves slide along whatever they touch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "content/room_definition.h"

namespace nook::view {

inline constexpr double floorGap = 2;
inline constexpr double minHeight = 2;
inline constexpr double shellShare = 0.5;
inline constexpr int contactSteps = 12;
inline const std::string wallBlocker = "wall";

struct Obstacle {
  std::string id;
  glm::dvec2 min{0};  // (x, z)
  glm::dvec2 max{0};
};

struct WalkArea {
  CameraWalk walk;
  std::vector<Obstacle> obstacles;
};

// None when the room has no walk.
std::optional<WalkArea> buildWalkArea(const RoomDefinition& room);

// "wall", the first obstacle the viewer's circle overlaps, or none.
std::optional<std::string> blockerAt(const WalkArea& area, glm::dvec2 p);

struct MoveResult {
  glm::dvec2 position{0};
  std::vector<std::string> blockers;  // distinct, the x move's first
};

// Moves along x, then along z, each axis stopping at the last free point found by bisection.
MoveResult moveWithin(const WalkArea& area, glm::dvec2 from, glm::dvec2 delta);

}  // namespace nook::view
