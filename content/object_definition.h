// The geometry records shared by rooms and the world: an object is a list of parts, each one
// of five shapes with a face (layers of palette colours or textures, plus variants chosen by
// environment tokens). Coordinates are room (or world) units, y down; part angles in radians.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/ordered_map.h"

namespace nook {

class JsonNode;

enum class FaceLayerKind { color, texture };

// One paint layer: the whole surface in a palette base (`name` is a colour name), or a texture
// image (`name` is its bundle path) whose opaque texels cover the layers below.
struct FaceLayer {
  FaceLayerKind kind = FaceLayerKind::color;
  std::string name;
};

struct PartFace {
  std::vector<FaceLayer> layers;                // 1 to 3
  OrderedMap<std::vector<FaceLayer>> variants;  // token -> 1 to 3 layers, in file order
};

// Which shadow maps a part casts into.
enum class ShadowCast { none, lamp, sun, both };

// The parallelogram origin + a*u + b*v for a, b in 0..1, with at most one rectangular hole
// (a0, b0, a1, b1) in those fractions.
struct QuadShape {
  glm::dvec3 origin{0};
  glm::dvec3 u{0};
  glm::dvec3 v{0};
  std::vector<glm::dvec4> holes;
};

// An open vertical mantle from y `top` (radius `radius`) to y `bottom` (`bottomRadius`).
struct TubeShape {
  glm::dvec2 center{0};  // (x, z)
  double radius = 1;
  double bottomRadius = 1;
  double top = 0;
  double bottom = 0;
  bool inward = false;  // normals point to the axis (the inside of a pot)
};

enum class ClockHand { hour, minute, second };

// A rounded box that turns as a clock hand about `pivot` around `axis` (never zero length).
struct Dial {
  glm::dvec3 pivot{0};
  glm::dvec3 axis{0, 0, 1};
  ClockHand hand = ClockHand::hour;
};

struct RoundedShape {
  glm::dvec3 center{0};
  glm::dvec3 size{1};  // every component > 0
  double radius = 0;
  double yaw = 0;   // radians
  double roll = 0;  // radians
  std::optional<Dial> dial;
};

struct Ellipsoid {
  glm::dvec3 center{0};
  glm::dvec3 radii{1};  // every component > 0
  double yaw = 0;       // radians
  double tilt = 0;      // radians
};

// Wind bending above y `base`.
struct Sway {
  double base = 0;
  double amount = 0;
};

struct EllipsoidsShape {
  std::vector<Ellipsoid> items;  // at least 1
  bool foliage = false;          // thins out with the season and sheds leaves
  std::optional<Sway> sway;
};

// A flat horizontal ring (a full disc when `inner` is 0) at height `y`.
struct DiscShape {
  glm::dvec2 center{0};  // (x, z)
  double y = 0;
  double inner = 0;
  double outer = 1;
};

using PartShape = std::variant<QuadShape, TubeShape, RoundedShape, EllipsoidsShape, DiscShape>;

struct PartDefinition {
  PartShape shape;
  PartFace face;
  ShadowCast shadow = ShadowCast::both;
};

// Several objects may share an id; they then act as one.
struct ObjectDefinition {
  std::string id;
  std::vector<PartDefinition> parts;  // at least 1
};

FaceLayer parseFaceLayer(const JsonNode& node);
PartFace parsePartFace(const JsonNode& node);
PartDefinition parsePart(const JsonNode& node);
ObjectDefinition parseObject(const JsonNode& node);
// An array of objects with at least `min` entries; absent with `min` 0 gives none.
std::vector<ObjectDefinition> parseObjects(const JsonNode& node, std::size_t min);

// An axis read as a Vec3 that must have a direction ("an axis needs a direction, not zero
// length"); used by dials and switch turns.
glm::dvec3 parseAxis(const JsonNode& node);

}  // namespace nook
