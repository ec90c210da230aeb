// The geometry builder: turns objects (room, world or a prop) into built parts, one mesh and
// one paint per part, and keeps the few live properties a part has: its paint variant chosen by
// environment tokens, the turn of a switch's objects, clock hands and the season's foliage
// density. The renderer reads these records to draw; nothing here touches the GPU.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "content/geometry.h"
#include "content/geometry_texture.h"
#include "content/palette.h"

namespace nook {

// One paint layer, resolved against the palette and the decoded textures. `key` is shared by
// every layer with the same paint ("#" + colour name, or the texture path).
struct ResolvedLayer {
  std::string key;
  int colourIndex = -1;                 // a colour layer's palette base index
  const TextureImage* image = nullptr;  // a texture layer's image (owned by the TextureMap)
};

struct BuiltPart {
  std::string objectId;  // the mesh's name
  MeshData mesh;
  bool castsLampShadow = false;
  bool castsSunShadow = false;
  std::vector<ResolvedLayer> layers;  // the current paint, 1 to 3 layers
  // Every item of the mesh encloses its inside (rounded boxes, ellipsoids): seen from outside,
  // only faces turned towards the eye can show.
  bool closed = false;
  bool foliage = false;
  double density = 1;         // the foliage share shown; 1 for everything else
  std::optional<Sway> sway;   // content axes: base is a content y
  glm::dmat4 transform{1.0};  // placement inside its parent, render axes
};

// Broken-down device local time for the clock hands.
struct LocalClockTime {
  int hours = 0;    // 0 to 23
  int minutes = 0;  // 0 to 59
  int seconds = 0;  // 0 to 59
};

// The part's turn of the clock: the share of a full turn a hand stands at.
double handFraction(ClockHand hand, const LocalClockTime& time);

class BuiltObjects {
 public:
  BuiltObjects(const std::vector<ObjectDefinition>& objects, const Palette& palette, const TextureMap& textures);

  const std::vector<BuiltPart>& parts() const { return parts_; }

  // Each part with variants takes the first variant key (in file order) found among the tokens,
  // else its own layers. A variant's layers are resolved when first chosen.
  void applyTokens(const std::vector<std::string>& tokens);
  // Turns every mesh of these objects about `pivot` around `axis` (content axes) by `angle`
  // radians, replacing the previous turn; 0 restores the built place.
  void turnObjects(const std::vector<std::string>& ids, const glm::dvec3& pivot, const glm::dvec3& axis, double angle);
  // Sets every clock hand for this local time; the second hand moves in whole seconds.
  void tickClock(const LocalClockTime& time);
  // Sets the density of every foliage part (0 to 1).
  void setDensity(double density);
  // Once the meshes are on the GPU, only ray queries read them, and those only positions,
  // triangles and seeds: each part keeps these (`forRays`) or nothing at all.
  void trimMeshes(bool forRays);

 private:
  // What a part needs after the build: its paints and its clock hand.
  struct LiveState {
    PartFace face;
    std::optional<Dial> dial;
  };
  std::vector<ResolvedLayer> resolve(const std::vector<FaceLayer>& layers) const;

  const Palette* palette_;
  const TextureMap* textures_;
  std::vector<BuiltPart> parts_;
  std::vector<LiveState> live_;
};

// The objects of the writing place that the room runtime shows while the viewer writes:
// "writing-pen" and "writing-sheet", checked with the object rules.
ObjectDefinition writingProp(std::string_view id);

}  // namespace nook
