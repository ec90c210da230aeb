// The one set of lighting values every surface material reads (room, world and prop parts,
// the cat): lamps, sun, shade box, contact blobs, lit windows and wind. Values are in render
// axes. The renderer keeps one SharedUniforms and applies it to each program that includes
// lighting.glsl before drawing, so one change reaches every part.
#pragma once

#include <array>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "content/palette.h"
#include "content/room_definition.h"

namespace nook::render {

class UniformCache;

inline constexpr int lampSlots = 3;
inline constexpr double lampShadowFar = 300;
inline constexpr double normalBias = 0.3;
inline constexpr double lampEpsilon = 0.5;
inline constexpr double sunBias = 0.002;
inline constexpr double lightCap = 3.999;

// Fixed texture units of the lighting samplers; layer textures use units 0 to 2.
inline constexpr int sunShadowUnit = 3;
inline constexpr int lampShadowUnit0 = 4;

struct ContactBlob {
  float on = 0;
  glm::vec3 center{0};
  glm::vec3 dir{0};
  glm::vec3 side{0};
  float a = 1;
  float b = 1;
  float band = 1;  // the cat's; the viewer's band is fixed at `playerBlobBand`
};

// The height above and below the viewer's blob centre it darkens (the lighting shader's 3.0).
inline constexpr float playerBlobBand = 3;

struct SharedUniforms {
  glm::vec3 cameraPosition{0};
  float ambient = 0;
  float wrap = 0;
  float blocked = 0;
  std::array<glm::vec3, lampSlots> lamps{};
  std::array<float, lampSlots> lampOn{};
  std::array<float, lampSlots> lampPower{};
  std::array<float, lampSlots> lampReach{1, 1, 1};
  float sunPower = 0;
  glm::vec3 sunDir{0};
  glm::mat4 sunMatrix{1};
  float shadeOn = 0;
  glm::vec3 shadeMin{0};
  glm::vec3 shadeMax{0};
  glm::vec3 shadeInto{0};
  float shadeFrom = 0;
  float shadeDepth = 1;
  float shadeLip = 0.001f;
  ContactBlob catBlob;
  ContactBlob playerBlob{0, glm::vec3(0), {1, 0, 0}, {0, 0, 1}, 1, 1, 3};
  float litWindow = -1;
  float glassIndex = 0;
  float windowClock = 0;
  float windowShare = 0.5;
  glm::vec3 wind{0};
  glm::vec3 flutter{0};
  float gust = 0;
};

// Sets every shared value on the bound program (samplers point at the fixed units).
void applySharedUniforms(UniformCache& program, const SharedUniforms& values);

// The room's first three lights in key order take the lamp slots; empty slots sit at the
// origin with power 0 and reach 1. Also sets wrap and blocked from the palette.
void setLampSlots(SharedUniforms& values, const RoomDefinition& room, const LightingDefinition& lighting);

// The shade box uniforms from the room's shade (none: off).
void setShade(SharedUniforms& values, const std::optional<ShadeDefinition>& shade);

// The cat's contact shadow as the cat's model describes it (content axes, y down) with its
// SHADOW tuning.
struct CatShadowInput {
  double ground = 0;         // the floor's y under the cat
  glm::dvec3 center{0};      // the shadow centre
  glm::dvec3 dir{1, 0, 0};   // unit, horizontal
  glm::dvec3 side{0, 0, 1};  // unit, horizontal
  double length = 1, width = 1, fade = 1, band = 1, soft = 1;
};

// The blob shrinks toward 60 % as the centre rises above its ground and is off once that
// height passes 0.85 of `fade`. Returns the blob and the palette pass's soft radius.
ContactBlob catBlob(const CatShadowInput& input);

// The viewer's contact shadow (content axes); none switches it off.
struct PlayerShadowInput {
  glm::dvec3 center{0};
  glm::dvec3 dir{1, 0, 0};
  glm::dvec3 side{0, 0, 1};
  double a = 1, b = 1;
};
ContactBlob playerBlob(const std::optional<PlayerShadowInput>& input);

}  // namespace nook::render
