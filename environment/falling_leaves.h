// Leaves falling from the foliage of the room and of the street outside. Every foliage cluster is
// one emitter, fixed for the room's lifetime; the season's `falling` share decides how many
// leaves are alive. Positions are room axes (y down). The renderer draws every leaf as a flat
// two-sided quad 1 by 0.7 scaled by its emitter's size, turned by `leafAngles` about its own
// x, y and z axes (Rx * Ry * Rz), unlit, painted with the emitter's colour, light value 0.75,
// no soft shadow, fog depth 1; one batch per distinct colour of at most `leafCapacity` leaves.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "content/object_definition.h"
#include "environment/precipitation.h"

namespace nook {

inline constexpr int leavesPerTree = 40;
inline constexpr double leafSpeed = 30;
inline constexpr double leafReferenceSize = 2;
inline constexpr double leafDrift = 0.6;
inline constexpr double leafSway = 8;
inline constexpr double leafSwayRate = 0.15;
inline constexpr double leafDropBelow = 360;

struct LeafEmitter {
  glm::dvec3 centre{0};  // room axes
  double radius = 0;
  double size = 0;
  double drop = leafDropBelow;  // how far a leaf falls before it starts again
  std::string colour;           // palette colour name; empty when the paint is a texture
};

// Emitters of every foliage cluster of `objects`, whose coordinates `place` maps into room axes
// (identity for the room's own objects, worldToRoom for the street).
std::vector<LeafEmitter> foliageEmitters(std::span<const ObjectDefinition> objects, const glm::dmat4& place);

struct Leaf {
  std::size_t emitter = 0;
  glm::dvec3 position{0};  // room axes
  double phase = 0;
  double spin = 0;  // radians per second
  double turn = 0;
  double dropped = 0;
};

class FallingLeaves {
 public:
  explicit FallingLeaves(std::vector<LeafEmitter> emitters);

  // One unpaused frame with the season's `falling` share, the wind in room axes, dt seconds.
  void step(double falling, const glm::dvec3& wind, double dt, const UniformDraw& random);
  void clear() { leaves_.clear(); }

  const std::vector<LeafEmitter>& emitters() const { return emitters_; }
  const std::vector<Leaf>& leaves() const { return leaves_; }

 private:
  Leaf spawn(std::size_t emitter, const UniformDraw& random) const;

  std::vector<LeafEmitter> emitters_;
  std::vector<Leaf> leaves_;
};

// Leaves alive for a number of emitters and a falling share: round(emitters x 40 x falling).
int leafTarget(std::size_t emitters, double falling);
// Capacity of one leaf batch: max(1, emitters x 40).
int leafCapacity(std::size_t emitters);
// The leaf quad's turns about the renderer's x, y and z axes, radians.
glm::dvec3 leafAngles(const Leaf& leaf);

}  // namespace nook
