/*
 * Tests that prepareJump turns each shipped link, a pounce and hops near the size limit into the
 * right JumpRun, checking its kind, rise, length and key times. catAt and jumpFor place a cat at a
 * link's start and build the matching jump step, so prepareJump sees the same inputs it would
 * during a route. keyTimes flattens a run's key times for comparison with rounded tables. The last
 * test drives a whole seeded Cat through the desk routine, from the walk to the landing, and
 * checks events, final pose, planted feet and the shadow's ground.
 */
#include "cat/jump.h"

#include <cmath>
#include <functional>
#include <variant>

#include <gtest/gtest.h>

#include "cat/cat.h"
#include "cat/foot_planner.h"
#include "cat/walkable.h"
#include "cat_fixture.h"

namespace nook {
namespace {

using test::shippedTuning;

// A cat standing exactly at a link's start, facing along the link.
CatState catAt(const CatTuning::Link& link) {
  // The body height comes from bodyGround at the link start, so the cat rests on the link's own
  // surface. The heading is atan2 of the z and x differences, so heading 0 faces +x. Only the rest
  // foot offsets are set; no feet are planted here.
  CatState cat;
  cat.surface = link.from;
  cat.pos = {link.start.x, bodyGround(shippedTuning().places, link.from, link.start.x, link.start.z), link.start.z};
  cat.heading = std::atan2(link.end.z - link.start.z, link.end.x - link.start.x);
  cat.params.values = shippedTuning().pose(Pose::STAND);
  cat.footLocal = restFeet(cat.params.values);
  return cat;
}

// The step's surface is the link's destination (link.to), and every link uses the shared
// JUMP.prep.
PlanStep jumpFor(const CatTuning::Link& link) {
  PlanStep step;
  step.type = StepType::jump;
  step.to = link.end;
  step.edge = link.edge;
  step.final = link.final;
  step.prep = shippedTuning().places.JUMP.prep;
  step.surface = link.to;
  return step;
}

// Starts at index 1, so the first key's time is left out and the list holds one entry per later
// key; the last entry is what run.total must equal.
std::vector<double> keyTimes(const JumpRun& run) {
  std::vector<double> times;
  for (size_t i = 1; i < run.keys.size(); ++i) times.push_back(run.keys[i].t);
  return times;
}

// Down links expect one key more than up links (six times against five). Length and times allow
// small tolerances because the table values are rounded.
TEST(CatJump, ShippedLinksBuildTheirChoreography) {
  struct Case {
    int link;
    JumpKind kind;
    double rise, length;
    std::vector<double> times;
  };
  const Case cases[] = {
      {0, JumpKind::up, 22, 10.05, {0.6, 0.76, 1.036, 1.236, 1.636}},
      {1, JumpKind::down, -21.4, 15.03, {0.6, 0.82, 1.155, 1.491, 1.651, 2.051}},
      {2, JumpKind::up, 6, 5.8, {0.6, 0.76, 0.908, 1.108, 1.508}},
      {3, JumpKind::down, -6, 7.8, {0.6, 0.82, 0.986, 1.152, 1.312, 1.712}},
      {4, JumpKind::up, 20.4, 13.15, {0.6, 0.76, 1.023, 1.223, 1.623}},
      {5, JumpKind::down, -20.4, 19.65, {0.6, 0.82, 1.144, 1.469, 1.629, 2.029}},
  };
  for (const Case& c : cases) {
    const auto& link = shippedTuning().places.LINKS[c.link];
    CatState cat = catAt(link);
    const JumpRun run = prepareJump(cat, jumpFor(link), shippedTuning());
    EXPECT_EQ(run.kind, c.kind) << link.from << "→" << link.to;
    EXPECT_NEAR(run.rise, c.rise, 1e-9) << link.from << "→" << link.to;
    EXPECT_NEAR(run.length, c.length, 0.005) << link.from << "→" << link.to;
    const auto times = keyTimes(run);
    ASSERT_EQ(times.size(), c.times.size()) << link.from << "→" << link.to;
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.times[i], 0.0006) << link.from << "→" << link.to;
    // An exact comparison: total is expected to be the last key's own time, not a separately
    // rounded sum.
    EXPECT_EQ(run.total, times.back());
  }
}

TEST(CatJump, PounceIsACrouchedHopWithAHigherApex) {
  CatState cat;
  cat.surface = "floor";
  cat.pos = {-24, 43.4, 61};
  cat.params.values = shippedTuning().pose(Pose::CROUCH);
  cat.footLocal = restFeet(cat.params.values);
  PlanStep step;
  step.type = StepType::jump;
  step.to = {-14, 43.4, 61};
  step.prep = shippedTuning().places.JUMP.pouncePrep;
  step.surface = "floor";
  step.pounce = true;
  const JumpRun run = prepareJump(cat, step, shippedTuning());
  EXPECT_EQ(run.kind, JumpKind::hop);
  EXPECT_EQ(run.keys[1].pose, Pose::CROUCH);
  const std::vector<double> expected = {1.9, 2.03, 2.25, 2.35, 2.47, 2.87};
  const auto times = keyTimes(run);
  ASSERT_EQ(times.size(), expected.size());
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-9);
  EXPECT_NEAR(run.keys[3].hips.y, 5.6 + 2.5, 1e-12);  // flight key at the pounce apex
  // The full wiggle before take-off.
  cat.stepT = 1.0;
  // stepT 1.0 falls before the first key at 1.9, inside the prep, where the step output is
  // expected to drive the wiggle channel to 1.
  const StepOutput out = runJumpStep(cat, step, shippedTuning(), 0.05);
  EXPECT_NEAR(out.set.values[static_cast<int>(Channel::wiggle)], 1.0, 1e-9);
}

// Each call adds a "step" surface at the given height to a copy of the tuning, so the shared
// tuning stays unchanged. The cat stands on floor at y 44 and room y grows downward, so 41.1 is a
// 2.9 rise and 46.9 a 2.9 drop. Both stay hops, while exactly 3 either way (41 or 47) gives a real
// up or down jump. For a rise of 2.9 the hop apex is 5.6 + 1.5 + 0.5·2.9 = 8.55.
TEST(CatJump, SmallRisesHopAndThreeUnitsJumpProperly) {
  const auto kindFor = [](double surfaceY) {
    CatTuning t = shippedTuning();
    t.places.SURFACE_Y.push_back({"step", surfaceY});
    CatState cat;
    cat.surface = "floor";
    cat.pos = {50, 44, 60};
    cat.params.values = t.pose(Pose::STAND);
    cat.footLocal = restFeet(cat.params.values);
    PlanStep step;
    step.to = {55, surfaceY, 60};
    step.prep = 0.6;
    step.surface = "step";
    const JumpRun run = prepareJump(cat, step, t);
    return std::make_pair(run.kind, run.keys[3].hips.y);
  };
  EXPECT_EQ(kindFor(41.1).first, JumpKind::hop);  // rise 2.9
  EXPECT_NEAR(kindFor(41.1).second, 5.6 + 1.5 + 0.5 * 2.9, 1e-9);
  EXPECT_EQ(kindFor(46.9).first, JumpKind::hop);  // drop 2.9
  EXPECT_EQ(kindFor(41).first, JumpKind::up);
  EXPECT_EQ(kindFor(47).first, JumpKind::down);
}

// Runs a seeded cat until an event of type `Wanted` arrives; answers the events seen.
template <class Wanted>
CatEvents runUntil(Cat& cat, int maxUpdates, const std::function<void(const Cat&)>& each = {}) {
  // Events are appended in the order each update returns them, and the function returns as soon as
  // a Wanted event appears, so the result always ends with that event when one is found. The
  // callback runs only after updates that did not return, and the test fails if maxUpdates pass
  // without the event.
  CatEvents seen;
  for (int i = 0; i < maxUpdates; ++i) {
    for (auto& event : cat.update(1.0 / 60)) {
      seen.push_back(event);
      if (std::holds_alternative<Wanted>(event)) return seen;
    }
    if (each) each(cat);
  }
  ADD_FAILURE() << "no such event";
  return seen;
}

TEST(CatJump, DeskRoutineJumpsUpAndLandsWithoutAJolt) {
  Cat cat(test::shippedTuningPtr(), std::make_shared<Mulberry32>(5));
  cat.place("front", "sit");
  cat.request("desk");
  runUntil<StepStarted>(cat, 10);
  // Walk to the link, face it, then the jump.
  bool sawJump = false;
  std::vector<double> shadows;
  // Up to 30 seconds of updates, which cover the walk to the link and the face step, stopping on
  // the update whose events start the jump.
  for (int i = 0; i < 60 * 30 && !sawJump; ++i)
    for (auto& event : cat.update(1.0 / 60)) {
      const auto* step = std::get_if<StepStarted>(&event);
      sawJump = sawJump || (step && step->type == StepType::jump);
    }
  ASSERT_TRUE(sawJump);
  EXPECT_EQ(cat.state().surface, "floor");
  // A request during the jump waits for the landing.
  cat.request("groom");
  const auto seen = runUntil<CatLanded>(cat, 60 * 3, [&](const Cat& c) { shadows.push_back(c.state().shadowGround); });
  EXPECT_EQ(seen.back(), CatEvent(CatLanded{"desk"}));
  for (const auto& event : seen) EXPECT_FALSE(std::holds_alternative<RoutineStarted>(event));
  const CatState& s = cat.state();
  EXPECT_EQ(s.surface, "desk");
  EXPECT_NEAR(s.pos.y, 22, 1e-12);
  // The landing point is expected within 0.3 of (−6, 86) on the desk, with the hip channels at
  // fixed values and all feet planted at the desk height 22.
  EXPECT_NEAR(std::hypot(s.pos.x + 6, s.pos.z - 86), 0, 0.3);
  EXPECT_NEAR(s.params.values[Channel::hipF], -3, 1e-9);
  EXPECT_NEAR(s.params.values[Channel::hipU], 5.7, 1e-9);
  for (const FootState& f : s.feet) EXPECT_NEAR(f.planted->y, 22, 1e-9);
  // The shadow moved from the floor to the desk once the body passed the edge.
  ASSERT_FALSE(shadows.empty());
  // The first recorded shadow ground is the floor height under the take-off (about 44) and the
  // last is the desk's 22.
  EXPECT_NEAR(shadows.front(), 44, 0.05);
  EXPECT_EQ(shadows.back(), 22);
  // Once landed, the deferred groom request starts within five updates.
  const auto next = runUntil<RoutineStarted>(cat, 5);
  EXPECT_EQ(next.back(), CatEvent(RoutineStarted{Routine::groom}));
}

}  // namespace
}  // namespace nook
