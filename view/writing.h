// The little writing animation at the desk: a sheet carried from the pile to the writing spot,
// a look down, then a pen writing two alternating lines until it is sent away.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace nook::view {

struct WritingConstants {
  double pause = 0.2, carry = 1.4, arc = 1.2, line = 4;
  double lineLength = 3.2, lineGap = 0.5, firstLine = -0.2;
  double leave = 0.7, look = 3;
  double penYaw = 0.07, sheetYaw = -0.06;
  glm::dvec3 rest{7, 20, 3}, away{4, 8, -10};
  double lift = 0.12, above = 0.2, spotLift = 0.1;
  double tapRate = 14, wobbleRate = 9, wobble = 0.08;
};
inline constexpr WritingConstants writing{};

struct Writing {
  double t = 0;  // seconds since the start
  std::optional<double> leavingAt;
  glm::dvec3 pile{0};
  double pileYaw = 0;
  glm::dvec3 spot{0};
  glm::dvec3 rest{0};
};

// Where the props are at a moment. Room axes; yaws in radians about the vertical.
struct WritingPose {
  glm::dvec3 sheet{0};
  double sheetYaw = 0;
  glm::dvec3 pen{0};
  double penYaw = 0;
  bool penShown = false;
  double look = 0;       // 0..1, how far the view has eased down towards the writing pitch
  double departure = 0;  // 0..1 once leaving; the animation ends at 1
};

double smoothstep01(double u);

// The props' pose for the animation's current time (or its leaving time while leaving).
WritingPose writingPose(const Writing& w);

}  // namespace nook::view
