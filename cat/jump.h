// Jumps between surfaces and the pounce: a short keyframed choreography built when the jump
// starts (up, down or hop), sampled with cubic curves each update. While it runs the body
// channels hipF, hipU, shU and spine are written directly and the feet are placed exactly; the
// root stays at the take-off point until the landing moves it.
#pragma once

#include <array>

#include "cat/cat_state.h"
#include "content/cat_tuning.h"

namespace nook {

// Builds the run for a jump step from the cat's present state, and stops the cat.
JumpRun prepareJump(CatState& cat, const PlanStep& step, const CatTuning& tuning);

struct JumpSample {
  Pose pose = Pose::STAND;
  glm::dvec2 hips{}, sh{};  // (forward, up) from the take-off root and ground
  std::array<JumpFoot, footCount> feet{};
  bool contact = false;  // the front-left foot is planted in the key being approached
};
JumpSample sampleJump(const JumpRun& run, const CatTuning& tuning, double t);

// One update of a jump step at the step's time cat.stepT (before this update's increment).
StepOutput runJumpStep(CatState& cat, PlanStep& step, const CatTuning& tuning, double dt);

// Moves the cat onto the landing point and shifts its body channels and feet to the new root.
// Throws CatError "jump has no keys" for an empty run.
void land(CatState& cat, const std::string& surface, const JumpRun& run);

}  // namespace nook
