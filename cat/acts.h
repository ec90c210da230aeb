// Acts: timed pose programs (kneading, washing the face, loafing, ...) that a plan runs in
// place, and the look chooser that lets a resting cat glance around.
#pragma once

#include "cat/cat_state.h"
#include "cat/random_source.h"
#include "content/cat_tuning.h"

namespace nook {

// Points an act may look at. The camera point follows the viewer and is updated every frame.
struct LookPoints {
  Vec3 camera{};
  Vec3 outside{};
};

// The act's pose, overrides and look for time t into the step (draws the groom side and look
// targets on first use, stored in the step).
StepOutput actProgram(const CatState& cat, PlanStep& step, const CatTuning& tuning, RandomSource& random,
                      const LookPoints& looks, double t);

// One update of an act step at cat.stepT: the cat comes to rest and holds the program. A
// finished sleep act of the sleep routine refills the energy; a doze in another routine does not.
StepOutput runActStep(CatState& cat, PlanStep& step, const CatTuning& tuning, RandomSource& random,
                      const LookPoints& looks, double dt);

PlanStep actStep(Act act, double dur);

}  // namespace nook
