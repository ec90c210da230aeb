// Steering and the three movement steps of a plan: walk to a point, face a heading, spin in
// place; and the gait clock that the feet follow. Room coordinates, heading in radians.
#pragma once

#include "cat/cat_state.h"
#include "content/cat_tuning.h"

namespace nook {

// The steering law: turn rate and speed approach their targets, the root moves along the
// heading and, on the ground, settles onto the surface height.
void move(CatState& cat, const CatTuning& tuning, double targetTurnRate, double targetSpeed, double dt);
void stop(CatState& cat);

// Turn rate that closes an angle error, limited to CAT.turnRate.
double turnCommand(const CatTuning& tuning, double error);

StepOutput runWalkStep(CatState& cat, PlanStep& step, const CatTuning& tuning, double dt);
StepOutput runFaceStep(CatState& cat, PlanStep& step, const CatTuning& tuning, double dt);
StepOutput runSpinStep(CatState& cat, PlanStep& step, const CatTuning& tuning, double dt);

// Advances the gait phase by distance travelled (turning counts as travel) and its amplitude.
void advanceGait(CatState& cat, const CatTuning& tuning, double dt);

}  // namespace nook
