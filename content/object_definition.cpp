// Reading objects, parts and faces; shared by room and world files.
#include "content/object_definition.h"

#include <glm/geometric.hpp>

#include "content/json_check.h"

namespace nook {

namespace {

// Between 1 and 3 layers, each read by parseFaceLayer and kept in file order; used for the base
// layers and for every variant.
std::vector<FaceLayer> parseLayers(const JsonNode& node) {
  std::vector<FaceLayer> layers;
  node.eachItem(1, 3, [&](std::size_t, const JsonNode& item) { layers.push_back(parseFaceLayer(item)); });
  return layers;
}

ShadowCast parseShadow(const JsonNode& node) {
  // Any value other than the first three names falls through to both, which is also the fallback
  // given to oneOf.
  std::string value = node.oneOf({"none", "lamp", "sun", "both"}, "both");
  if (value == "none") return ShadowCast::none;
  if (value == "lamp") return ShadowCast::lamp;
  if (value == "sun") return ShadowCast::sun;
  return ShadowCast::both;
}

QuadShape parseQuad(const JsonNode& node) {
  QuadShape quad{node["origin"].vec3(), node["u"].vec3(), node["v"].vec3(), {}};
  JsonNode holes = node["holes"];
  // An absent holes list leaves none; a present one holds at most one vec4 (a0, b0, a1, b1) in
  // fractions of u and v.
  if (holes.present())
    holes.eachItem(0, 1, [&](std::size_t, const JsonNode& hole) { quad.holes.push_back(hole.vec4()); });
  return quad;
}

TubeShape parseTube(const JsonNode& node) {
  TubeShape tube;
  tube.center = node["center"].vec2();
  tube.radius = node["radius"].number(Range::positive());
  // Defaults to radius, so a tube given only radius 0.5 is a straight cylinder with 0.5 at both
  // top and bottom.
  tube.bottomRadius = node["bottomRadius"].number(Range::positive(), tube.radius);
  tube.top = node["top"].number();
  tube.bottom = node["bottom"].number();
  tube.inward = node["inward"].boolean();
  return tube;
}

RoundedShape parseRounded(const JsonNode& node) {
  RoundedShape box;
  box.center = node["center"].vec3();
  box.size = node["size"].vec3(Range::positive());
  box.radius = node["radius"].number(Range::nonNegative());
  box.yaw = node["yaw"].number(Range::any(), 0);
  box.roll = node["roll"].number(Range::any(), 0);
  JsonNode dial = node["dial"];
  if (dial.present()) {
    // Read only when a dial is present; the hand name picks the ClockHand and the axis goes
    // through parseAxis, so a zero axis is rejected.
    std::string hand = dial["hand"].oneOf({"hour", "minute", "second"});
    box.dial = Dial{dial["pivot"].vec3(), parseAxis(dial["axis"]),
                    hand == "hour"     ? ClockHand::hour
                    : hand == "minute" ? ClockHand::minute
                                       : ClockHand::second};
  }
  return box;
}

EllipsoidsShape parseEllipsoids(const JsonNode& node) {
  EllipsoidsShape cluster;
  // The items array is sized first (at least 1) so the vector can reserve, then walked with that
  // same count as its upper bound.
  std::size_t count = node["items"].array(1);
  cluster.items.reserve(count);
  node["items"].eachItem(1, count, [&](std::size_t, const JsonNode& item) {
    cluster.items.push_back(Ellipsoid{item["center"].vec3(), item["radii"].vec3(Range::positive()),
                                      item["yaw"].number(Range::any(), 0), item["tilt"].number(Range::any(), 0)});
  });
  cluster.foliage = node["foliage"].boolean(false);
  JsonNode sway = node["sway"];
  // Absent sway leaves the optional empty; when present, base may be any number and amount must
  // not be negative.
  if (sway.present()) cluster.sway = Sway{sway["base"].number(), sway["amount"].number(Range::nonNegative())};
  return cluster;
}

DiscShape parseDisc(const JsonNode& node) {
  // An inner of 0 is allowed and gives a full disc; outer must be strictly positive.
  return DiscShape{node["center"].vec2(), node["y"].number(), node["inner"].number(Range::nonNegative()),
                   node["outer"].number(Range::positive())};
}

}  // namespace

glm::dvec3 parseAxis(const JsonNode& node) {
  glm::dvec3 axis = node.vec3();
  // Only the exact zero vector is refused; a tiny vector such as (0, 0, 1e-9) passes.
  if (axis == glm::dvec3(0)) node.fail("an axis needs a direction, not zero length");
  return axis;
}

// A layer names either a colour or a texture; a record with both is read as the colour.
FaceLayer parseFaceLayer(const JsonNode& node) {
  node.object();
  if (JsonNode color = node["color"]; color.present()) return {FaceLayerKind::color, color.text(patterns::colourName)};
  if (JsonNode texture = node["texture"]; texture.present())
    return {FaceLayerKind::texture, texture.text(patterns::bundlePath)};
  node.fail("needs a color or a texture");
}

PartFace parsePartFace(const JsonNode& node) {
  PartFace face;
  face.layers = parseLayers(node["layers"]);
  JsonNode variants = node["variants"];
  if (variants.present()) {
    // Variant keys must be identifiers; each maps to its own 1 to 3 layers.
    variants.eachMember([&](const std::string& token, const JsonNode& layers) {
      if (!patterns::identifier.matches(token)) layers.fail("key must match " + std::string(patterns::identifier.text));
      face.variants.emplace_back(token, parseLayers(layers));
    });
  }
  return face;
}

PartDefinition parsePart(const JsonNode& node) {
  std::string shape = node["shape"].oneOf({"quad", "tube", "rounded", "ellipsoids", "disc"});
  PartDefinition part;
  // oneOf admits only the five names, so the final else is the disc case; face and shadow are then
  // read from the same part node.
  if (shape == "quad")
    part.shape = parseQuad(node);
  else if (shape == "tube")
    part.shape = parseTube(node);
  else if (shape == "rounded")
    part.shape = parseRounded(node);
  else if (shape == "ellipsoids")
    part.shape = parseEllipsoids(node);
  else
    part.shape = parseDisc(node);
  part.face = parsePartFace(node["face"]);
  part.shadow = parseShadow(node["shadow"]);
  return part;
}

ObjectDefinition parseObject(const JsonNode& node) {
  ObjectDefinition object;
  object.id = node["id"].text(patterns::identifier);
  // At least one part, with no upper bound; parts keep file order.
  node["parts"].eachItem(1, SIZE_MAX,
                         [&](std::size_t, const JsonNode& part) { object.parts.push_back(parsePart(part)); });
  return object;
}

std::vector<ObjectDefinition> parseObjects(const JsonNode& node, std::size_t min) {
  std::vector<ObjectDefinition> objects;
  // This early return is the only path that accepts a missing array; with min 1 a missing array
  // still reaches eachItem.
  if (!node.present() && min == 0) return objects;
  node.eachItem(min, SIZE_MAX, [&](std::size_t, const JsonNode& object) { objects.push_back(parseObject(object)); });
  return objects;
}

}  // namespace nook
