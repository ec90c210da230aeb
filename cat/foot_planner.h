// The foot planner: each foot stays planted on the ground until its turn in the four-beat walk,
// then swings on an arc to where it will be needed; a standing cat re-settles stray feet one at
// a time. The result is the four local foot points the skeleton reaches for.
#pragma once

#include "cat/cat_state.h"
#include "content/cat_tuning.h"

namespace nook {

// One update of every foot for a cat holding `pose` (feet plant only in PLANTED_POSES).
void planFeet(CatState& cat, const CatTuning& tuning, Pose pose, double dt);

// Plants every foot where footLocal puts it, at full weight.
void plantAllFeet(CatState& cat);

// The rest feet (forward, up, left) that the foot channels of `channels` give.
std::array<Vec3, footCount> restFeet(const PoseChannels& channels);

}  // namespace nook
