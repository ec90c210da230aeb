// Whether the picture moves fast between two drawn frames, so that the frame loop keeps its
// full rate: the viewer walking, climbing onto a seat or turning faster than a picture pixel
// in a few calm frames, or the cat in a leap or a quick spin. Slow things (the cat padding
// about, a view that has all but settled) read fine at the calm rate.
#pragma once

#include <optional>

#include "cat/cat_state.h"
#include "view/view_pose.h"

namespace nook {

struct MotionSample {
  view::ViewPose pose;
  double focal = 0;  // the projection's focal length, picture pixels
  double atMs = 0;   // when it was drawn
};

// Turning slower than this (picture pixels a second at the middle of the picture) is calm.
inline constexpr double calmTurnPixelsPerSecond = 6;

bool movesFast(const MotionSample& before, const MotionSample& after, std::optional<StepType> catStep);

}  // namespace nook
