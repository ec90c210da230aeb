#include "cat/cat.h"

#include <algorithm>
#include <string>

#include "cat/cat_frame.h"
#include "cat/cat_skeleton.h"
#include "cat/foot_planner.h"
#include "cat/jump.h"
#include "cat/locomotion.h"
#include "cat/rig.h"
#include "cat/routines.h"
#include "cat/walkable.h"

namespace nook {

namespace {
// A placed act lasts this long and starts this far in, so the cat is settled at once.
constexpr double placeHold = 600, placeSettled = 2;

// Throws before anything is changed, so the constructor and place leave no half-built state.
const CatTuning::Place& requirePlace(const CatTuning& tuning, std::string_view name) {
  const CatTuning::Place* place = tuning.places.place(name);
  if (!place) throw CatError("cat place " + std::string(name) + " is missing");
  return *place;
}

StepStarted stepStarted(const PlanStep& step, const std::string& surface) {
  return StepStarted{step.type, step.type == StepType::act ? std::optional<Act>(step.act) : std::nullopt, surface};
}

}  // namespace

Cat::Cat(std::shared_ptr<const CatTuning> tuning, std::shared_ptr<RandomSource> random)
    : tuning_(std::move(tuning)), random_(std::move(random)) {
  const CatTuning& t = *tuning_;
  looks_ = {t.places.CAMERA_POINT, t.places.OUTSIDE_POINT};
  const CatTuning::Place& bed = requirePlace(t, "catbed");
  CatState& s = state_;
  s.pos = bed.pos;
  s.heading = bed.heading;
  s.surface = bed.surface;
  s.shadowGround = bed.pos.y;
  s.params.values = t.pose(Pose::CURL);
  s.footLocal = restFeet(s.params.values);
  s.timers = newTimers(t, *random_);
  // Because the plan is not empty and no request is pending, the first update takes this sleep
  // step with a StepStarted event but no RoutineStarted.
  s.plan = {actStep(Act::sleep, 7), actStep(Act::wake, 10)};
  // Room y points down, so this first head guess sits 8 above the bed until model() records the
  // real head.
  s.headPos = bed.pos - Vec3(0, 8, 0);
}

PlanCursor Cat::cursor() const { return {state_.surface, state_.pos, state_.heading}; }

StepOutput Cat::runStep(PlanStep& step, double dt) {
  switch (step.type) {
    case StepType::walk: return runWalkStep(state_, step, *tuning_, dt);
    case StepType::face: return runFaceStep(state_, step, *tuning_, dt);
    case StepType::spin: return runSpinStep(state_, step, *tuning_, dt);
    case StepType::jump: return runJumpStep(state_, step, *tuning_, dt);
    case StepType::act: return runActStep(state_, step, *tuning_, *random_, looks_, dt);
  }
  // Reached only for a type none of the cases names; it yields a default output.
  return {};
}

CatEvents Cat::update(double dt) {
  const CatTuning& t = *tuning_;
  CatState& s = state_;
  CatEvents events;
  dt = std::min(dt, t.tuning.CAT.maxDt);

  s.time += dt;
  s.crawl = crawlFactor(s, t.places);
  // A request drops the running step at once, except a jump, which always lands first.
  if (s.request && s.step && s.step->type != StepType::jump) s.step.reset();
  if (!s.step) {
    if (s.request) {
      // A request is planned from where the cat is now and replaces whatever plan was left.
      s.plan = planRoutine(*s.request, cursor(), t, *random_);
      s.routine = *s.request;
      s.request.reset();
      events.push_back(RoutineStarted{s.routine});
    }
    // Reached also right after a request whose routine planned no steps; a routine is then chosen
    // from energy and the last routine.
    if (s.plan.empty()) {
      s.routine = chooseRoutine(s.energy, s.routine, *random_);
      s.plan = planRoutine(s.routine, cursor(), t, *random_);
      events.push_back(RoutineStarted{s.routine});
    }
    if (s.plan.empty()) throw CatError("cat routine " + std::string(routineName(s.routine)) + " has no steps");
    s.step = std::move(s.plan.front());
    s.plan.pop_front();
    s.stepT = 0;
    events.push_back(stepStarted(*s.step, s.surface));
  }

  const StepType type = s.step->type;
  const StepOutput out = runStep(*s.step, dt);
  s.stepT += dt;
  if (out.done) {
    s.prevType = type;
    // The landing target is saved here because the step is reset on the next line, and the landing
    // is applied after the channels update.
    if (type == StepType::jump && s.step->run) s.lastJump = LastJump{s.step->surface, *s.step->run};
    s.step.reset();
  }
  updateChannels(s, t, out, type == StepType::walk || type == StepType::face ? Steering::walkOrFace : Steering::none,
                 dt);
  // prevType was set to jump above only in this frame's done branch, so the landing fires once per
  // jump.
  if (out.done && s.prevType == StepType::jump && s.lastJump) {
    land(s, s.lastJump->surface, s.lastJump->run);
    events.push_back(CatLanded{s.surface});
  }
  advanceGait(s, t, dt);
  // Taken after a finished step is reset, so an act that just ended counts as not running.
  const ActRunning act = s.step && s.step->type == StepType::act ? ActRunning::yes : ActRunning::no;
  // A jump in flight returns early: the feet come from the jump, planFeet is skipped and no energy
  // drains.
  if (out.feet && !out.done) {
    // In the air: the feet are where the jump puts them, and flying costs no energy.
    s.footLocal = *out.feet;
    s.swing = {};
    plantAllFeet(s);
    updateGroundedWeight(s, t, dt);
    updateTimers(s, t, *random_, act, dt);
    return events;
  }
  planFeet(s, t, out.pose, dt);
  updateGroundedWeight(s, t, dt);
  updateTimers(s, t, *random_, act, dt);
  // Energy never goes below 0.
  s.energy = std::max(0.0, s.energy - t.tuning.CAT.energyDrain * dt);
  return events;
}

CatModel Cat::model() {
  const CatModel m = buildCatModel(state_, evaluateSkeleton(state_, *tuning_), *tuning_);
  state_.headPos = m.head;
  return m;
}

void Cat::request(std::string_view routine) {
  if (const auto r = routineByName(routine)) state_.request = *r;
}

void Cat::place(std::string_view placeName, std::string_view actName) {
  const auto act = actByName(actName);
  if (!act) throw CatError("cat activity " + std::string(actName) + " is unknown");
  const CatTuning::Place& place = requirePlace(*tuning_, placeName);
  CatState& s = state_;
  PlanStep step = actStep(*act, placeHold);
  s.pos = place.pos;
  s.heading = place.heading;
  s.surface = place.surface;
  // Runs the program at 2 s, so acts that start sitting are past their sit, and any side or look
  // target drawn here stays in the step kept below.
  const StepOutput out = actProgram(s, step, *tuning_, *random_, looks_, placeSettled);
  PoseChannels values = tuning_->pose(out.pose);
  out.set.applyTo(values);
  s.params.values = values;
  s.params.velocities = {};
  s.grounded = true;
  s.groundW = 1;
  s.shadowGround = place.pos.y;
  s.request.reset();
  stop(s);
  s.footLocal = restFeet(values);
  plantAllFeet(s);
  // With the plan empty, a new routine is chosen once the 600 s act ends.
  s.plan.clear();
  s.step = std::move(step);
  s.stepT = placeSettled;
  // Marks the last step as an act so no jump landing is applied.
  s.prevType = StepType::act;
}

CatSnapshot Cat::snapshot() const {
  const CatState& s = state_;
  CatSnapshot snapshot{s.routine, s.surface, std::nullopt, std::nullopt, s.pos, s.heading, s.energy};
  if (s.step) {
    snapshot.step = s.step->type;
    if (s.step->type == StepType::act) snapshot.activity = s.step->act;
  }
  return snapshot;
}

}  // namespace nook
