/*
 * Builds one mesh and one resolved paint for every part of every object, and keeps two vectors
 * indexed alike. `parts_` holds what the renderer reads, and `live_` holds each part's face
 * definition and optional dial for later updates. `applyTokens`, `turnObjects`, `tickClock` and
 * `setDensity` rewrite fields of `parts_` in place. `resolve` turns face layers into palette
 * indices or texture pointers, throwing ContentError on an unknown name. `trimMeshes` drops mesh
 * data, and `writingProp` builds its props from fixed JSON through the ordinary object parser.
 */
#include "content/geometry_objects.h"

#include <algorithm>
#include <stdexcept>

#include "content/json_check.h"
#include "core/numbers.h"

namespace nook {

// Minutes carry the seconds as a fraction, and hours carry those minutes, so the minute and hour
// hands move smoothly while the second hand steps in whole seconds. For example, at 15:30:00 the
// hour hand stands at (3 + 0.5) / 12 = 0.2917 of a turn.
double handFraction(ClockHand hand, const LocalClockTime& time) {
  const double seconds = time.seconds;
  const double minutes = time.minutes + seconds / 60;
  switch (hand) {
    case ClockHand::second: return seconds / 60;
    case ClockHand::minute: return minutes / 60;
    case ClockHand::hour: return ((time.hours % 12) + minutes / 60) / 12;
  }
  // Reached only for a ClockHand value outside the three cases.
  return 0;
}

BuiltObjects::BuiltObjects(const std::vector<ObjectDefinition>& objects, const Palette& palette,
                           const TextureMap& textures)
    : palette_(&palette), textures_(&textures) {
  // Parts are appended in object order, then part order, and `parts_` and `live_` grow together,
  // so index i names the same part in both.
  for (const ObjectDefinition& object : objects) {
    for (const PartDefinition& part : object.parts) {
      BuiltPart built;
      built.objectId = object.id;
      built.mesh = buildPartMesh(part.shape);
      built.castsLampShadow = part.shadow == ShadowCast::lamp || part.shadow == ShadowCast::both;
      built.castsSunShadow = part.shadow == ShadowCast::sun || part.shadow == ShadowCast::both;
      // Resolving here means an unknown colour or a missing texture makes the constructor throw.
      built.layers = resolve(part.face.layers);
      built.closed =
          std::holds_alternative<EllipsoidsShape>(part.shape) || std::holds_alternative<RoundedShape>(part.shape);
      LiveState live;
      live.face = part.face;
      // Only ellipsoid clusters set foliage and sway, and only rounded shapes carry a dial; every
      // other part keeps the defaults.
      if (const auto* cluster = std::get_if<EllipsoidsShape>(&part.shape)) {
        built.foliage = cluster->foliage;
        built.sway = cluster->sway;
      }
      if (const auto* rounded = std::get_if<RoundedShape>(&part.shape)) live.dial = rounded->dial;
      parts_.push_back(std::move(built));
      live_.push_back(std::move(live));
    }
  }
}

std::vector<ResolvedLayer> BuiltObjects::resolve(const std::vector<FaceLayer>& layers) const {
  std::vector<ResolvedLayer> resolved;
  for (const FaceLayer& layer : layers) {
    ResolvedLayer out;
    if (layer.kind == FaceLayerKind::color) {
      const auto index = palette_->indexOf(layer.name);
      if (!index) throw ContentError("colour " + layer.name + " is not in the palette");
      out.key = "#" + layer.name;
      out.colourIndex = *index;
    } else {
      const auto image = textures_->find(layer.name);
      if (image == textures_->end()) throw ContentError("texture " + layer.name + " is missing");
      out.key = layer.name;
      out.image = &image->second;
    }
    resolved.push_back(std::move(out));
  }
  return resolved;
}

void BuiltObjects::applyTokens(const std::vector<std::string>& tokens) {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const PartFace& face = live_[i].face;
    if (face.variants.empty()) continue;
    // The part's default layers stand unless a token matches, and the first matching variant in
    // the face's order wins even if later ones also match.
    const std::vector<FaceLayer>* chosen = &face.layers;
    for (const auto& [token, layers] : face.variants) {
      if (std::find(tokens.begin(), tokens.end(), token) != tokens.end()) {
        chosen = &layers;
        break;
      }
    }
    // Resolved anew on every call, even when the choice has not changed since the last call.
    parts_[i].layers = resolve(*chosen);
  }
}

void BuiltObjects::turnObjects(const std::vector<std::string>& ids, const glm::dvec3& pivot, const glm::dvec3& axis,
                               double angle) {
  // One transform is built in content axes, converted to render axes, and assigned to every part
  // of the listed objects, replacing any earlier transform rather than composing with it.
  const glm::dmat4 transform = contentTransformToRender(turnAbout(pivot, axis, angle));
  for (BuiltPart& part : parts_)
    if (std::find(ids.begin(), ids.end(), part.objectId) != ids.end()) part.transform = transform;
}

void BuiltObjects::trimMeshes(bool forRays) {
  for (BuiltPart& part : parts_) {
    MeshData& mesh = part.mesh;
    // Without `forRays` the whole mesh is discarded. Otherwise normals and uvs are replaced by
    // empty vectors, and the rest are shrunk to their size.
    if (!forRays) {
      mesh = MeshData{};
      continue;
    }
    mesh.normals = {};
    mesh.uvs = {};
    mesh.positions.shrink_to_fit();
    mesh.seeds.shrink_to_fit();
    mesh.indices.shrink_to_fit();
  }
}

void BuiltObjects::tickClock(const LocalClockTime& time) {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const std::optional<Dial>& dial = live_[i].dial;
    if (!dial) continue;
    // Tau times the hand's fraction gives radians, negated before the right-hand-rule turn. For
    // example, a minute hand at 15 minutes turns by -0.25 tau about `dial->axis`.
    const double angle = -handFraction(dial->hand, time) * tau;
    parts_[i].transform = contentTransformToRender(turnAbout(dial->pivot, dial->axis, angle));
  }
}

void BuiltObjects::setDensity(double density) {
  // Only foliage parts take the density; all others keep 1.
  for (BuiltPart& part : parts_)
    if (part.foliage) part.density = density;
}

// The fixed JSON goes through `parseObject` like file content, so both props meet the same object
// rules. The empty file name leaves error paths bare, and any other id throws
// std::invalid_argument rather than ContentError.
ObjectDefinition writingProp(std::string_view id) {
  Json object;
  if (id == "writing-pen") {
    object = Json::parse(R"({"id": "writing-pen", "parts": [{"shape": "rounded", "center": [1.32, -1.57, 0],
      "size": [4.1, 0.18, 0.18], "radius": 0.09, "roll": -0.87, "face": {"layers": [{"color": "gap"}]},
      "shadow": "none"}]})");
  } else if (id == "writing-sheet") {
    object = Json::parse(R"({"id": "writing-sheet", "parts": [{"shape": "quad", "origin": [-2.2, 0, -3.1],
      "u": [4.4, 0, 0], "v": [0, 0, 6.2], "face": {"layers": [{"color": "sheet"}]}, "shadow": "none"}]})");
  } else {
    throw std::invalid_argument("no writing prop named " + std::string(id));
  }
  return parseObject(JsonNode::root(object, ""));
}

}  // namespace nook
