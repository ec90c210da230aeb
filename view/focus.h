// Close-up views: framing a focus entry's points from its own yaw and pitch, and the 0.7 s
// transition into and out of the close-up.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/room_definition.h"
#include "view/projection.h"

namespace nook::view {

inline constexpr int focusPasses = 4;
inline constexpr double focusStartRadii = 3;
inline constexpr double focusSeconds = 0.7;
inline constexpr double coverFill = 1.04;

// Projected extent of points: span = larger half-extent, cover = smaller half-extent, and the
// middle of both ranges, all in normalised device coordinates.
struct FrameMeasure {
  double span = 0;
  double cover = 0;
  glm::dvec2 centre{0};
};

FrameMeasure measureFrame(const Projection& projection, const ViewPose& pose, const std::vector<glm::dvec3>& points);

// The points a focus entry frames: its area's eight corners, else the corner points of the
// objects named by its key and its `also` list.
std::vector<glm::dvec3> focusPoints(const RoomDefinition& room, std::string_view id);

// The close-up pose for a focus id; none when the room has no such entry or nothing to frame.
std::optional<ViewPose> fitFocus(const RoomDefinition& room, std::string_view id, const Projection& projection);

struct FocusTransition {
  std::string target;
  ViewPose from;
  ViewPose to;
  double progress = 0;
  bool leaving = false;
};

// The smoothstepped pose between from and to; yaw takes the short way round.
ViewPose interpolateFocus(const FocusTransition& transition);

}  // namespace nook::view
