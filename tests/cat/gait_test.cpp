#include <cmath>

#include <gtest/gtest.h>

#include "cat/foot_planner.h"
#include "cat/locomotion.h"
#include "cat/rig.h"
#include "cat/route.h"
#include "cat/walkable.h"
#include "cat_fixture.h"
#include "core/numbers.h"

namespace nook {
namespace {

using test::shippedTuning;

// A standing cat on the open floor with its feet planted where the STAND pose puts them.
CatState standingCat(Vec3 pos, double heading) {
  CatState cat;
  cat.pos = pos;
  cat.heading = heading;
  cat.surface = "floor";
  cat.params.values = shippedTuning().pose(Pose::STAND);
  cat.footLocal = restFeet(cat.params.values);
  cat.prevType = StepType::walk;  // no stand-up delay
  plantAllFeet(cat);
  return cat;
}

// Runs movement steps the way the cat update does (step, channels, gait, feet), recording
// whether a planted foot ever moved while it was not swinging.
struct Walker {
  CatState cat;
  int swingsStarted = 0;
  bool slid = false;

  bool run(PlanStep& step, double dt) {
    const auto before = cat.feet;
    StepOutput out = step.type == StepType::walk   ? runWalkStep(cat, step, shippedTuning(), dt)
                     : step.type == StepType::face ? runFaceStep(cat, step, shippedTuning(), dt)
                                                   : runSpinStep(cat, step, shippedTuning(), dt);
    cat.stepT += dt;
    updateChannels(cat, shippedTuning(), out, Steering::walkOrFace, dt);
    advanceGait(cat, shippedTuning(), dt);
    planFeet(cat, shippedTuning(), out.pose, dt);
    for (int i = 0; i < footCount; ++i) {
      if (!before[i].swing && cat.feet[i].swing) ++swingsStarted;
      if (!before[i].swing && !cat.feet[i].swing && before[i].planted && cat.feet[i].planted &&
          *before[i].planted != *cat.feet[i].planted)
        slid = true;
    }
    return out.done;
  }
};

TEST(CatGround, RugBasketCushionAndRim) {
  const auto& places = shippedTuning().places;
  EXPECT_EQ(bodyGround(places, "floor", 50, 60), 44);
  EXPECT_EQ(bodyGround(places, "floor", 0, 60), 43.4);
  EXPECT_EQ(bodyGround(places, "floor", -40, 72), 42.5);
  EXPECT_EQ(bodyGround(places, "floor", -34, 72), 42.5);  // the body settles into the cushion
  EXPECT_EQ(footGround(places, "floor", -34, 72), 41);    // feet stand on the rim
  EXPECT_EQ(bodyGround(places, "desk", 0, 0), 22);
  EXPECT_THROW(bodyGround(places, "shelf", 0, 0), CatError);
}

TEST(CatGround, CrawlFactorRampsUnderTheBed) {
  CatState cat = standingCat({10, 44, 70}, 0);  // heading +x toward the bed (x from 30)
  EXPECT_EQ(crawlFactor(cat, shippedTuning().places), 0);
  cat.pos.x = 16;  // 14 before the edge: the probe 11 ahead is 3 from it
  EXPECT_NEAR(crawlFactor(cat, shippedTuning().places), 0.5, 1e-12);
  cat.pos.x = 19;
  EXPECT_EQ(crawlFactor(cat, shippedTuning().places), 1);
  cat.grounded = false;
  EXPECT_EQ(crawlFactor(cat, shippedTuning().places), 0);
}

TEST(CatRoutes, ShortWalksAndTheRouteFromTheBasketToTheDesk) {
  PlanCursor nearby{"floor", {0, 43.4, 60}, 0};
  EXPECT_TRUE(walkSteps(nearby, shippedTuning(), {0.2, 43.4, 60}).empty());

  PlanCursor cursor{"floor", {-40, 42.5, 72}, 0};
  const auto steps = routeToPlace(cursor, shippedTuning(), "desk");
  const std::vector<std::pair<double, double>> walks = {{-40, 64}, {-27, 59}, {-5, 64}, {-5, 76}};
  ASSERT_GE(steps.size(), walks.size() + 2);
  for (size_t i = 0; i < walks.size(); ++i) {
    EXPECT_EQ(steps[i].type, StepType::walk);
    EXPECT_NEAR(steps[i].to.x, walks[i].first, 1e-12);
    EXPECT_NEAR(steps[i].to.z, walks[i].second, 1e-12);
  }
  EXPECT_EQ(steps[4].type, StepType::face);
  EXPECT_NEAR(steps[4].heading, std::atan2(10, -1), 1e-12);
  EXPECT_NEAR(steps[4].heading, 1.6705, 1e-4);
  EXPECT_EQ(steps[5].type, StepType::jump);
  EXPECT_EQ(steps[5].surface, "desk");
  EXPECT_EQ(cursor.surface, "desk");
  EXPECT_NEAR(cursor.heading, -pi / 2, 1e-12);
}

TEST(CatRoutes, SurfaceChainsTakeEveryJumpInTurn) {
  const auto jumps = [](PlanCursor cursor, std::string_view place) {
    std::vector<std::string> surfaces;
    for (const PlanStep& s : routeToPlace(cursor, shippedTuning(), place))
      if (s.type == StepType::jump) surfaces.push_back(s.surface);
    return surfaces;
  };
  EXPECT_EQ(jumps({"floor", {0, 43.4, 60}, 0}, "sill"), (std::vector<std::string>{"desk", "sill"}));
  EXPECT_EQ(jumps({"sill", {-8, 16, 96.8}, 0}, "bed"), (std::vector<std::string>{"desk", "floor", "bed"}));
  // A surface no link reaches is walked toward on the current one.
  PlanCursor stuck{"sill", {-8, 16, 96.8}, 0};
  const auto steps = planRoute(stuck, shippedTuning(), "nowhere", {-6, 16, 96}, std::nullopt);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].type, StepType::walk);
}

TEST(CatRoutes, FloorPathsArcAroundTheBasket) {
  // From the far left past the basket's front: both ends lie outside the avoid circle.
  const auto route = floorRoute(shippedTuning().places, {-52, 64}, {-28, 66});
  ASSERT_GT(route.size(), 2u);
  for (const auto& p : route) EXPECT_GE(std::hypot(p.x + 40, p.y - 72), 10.5 - 1e-9) << p.x << "," << p.y;
  EXPECT_EQ(route.back(), glm::dvec2(-28, 66));
  // The arc takes the way round with the smaller z (in front of the basket).
  for (const auto& p : route) EXPECT_LE(p.y, 72 + 1e-9);
}

TEST(CatGait, WalkArrivesOnFootfallsWithoutSliding) {
  Walker w{standingCat({-10, 43.4, 62}, 0)};
  PlanStep step = walkStep({2, 43.4, 62});
  int updates = 0;
  double closest = 1e9;
  while (!w.run(step, 0.05) && updates < 400) {
    ++updates;
    closest = std::min(closest, std::hypot(w.cat.pos.x - 2, w.cat.pos.z - 62));
  }
  EXPECT_LT(updates, 400);
  EXPECT_TRUE(step.arrived);
  EXPECT_LT(closest, 0.12);
  // The lagging speed spring carries the cat a little past the point before it stops.
  EXPECT_LT(std::hypot(w.cat.pos.x - 2, w.cat.pos.z - 62), 1.0);
  EXPECT_LT(w.cat.speed, 0.35);
  EXPECT_GE(w.swingsStarted, 8);  // every foot stepped, at least twice
  EXPECT_FALSE(w.slid);
  EXPECT_NEAR(w.cat.pos.y, 43.4, 1e-3);
}

TEST(CatGait, TargetBehindTurnsOnTheSpotWithSteppingFeet) {
  Walker w{standingCat({0, 43.4, 62}, 0)};
  PlanStep step = walkStep({-10, 43.4, 62});
  double phaseTravel = 0;
  for (int i = 0; i < 12; ++i) {
    const double phase = w.cat.gait.phase;
    w.run(step, 0.05);
    phaseTravel += std::fmod(w.cat.gait.phase - phase + 1, 1.0);
    ASSERT_LT(std::abs(w.cat.speed), 1e-9) << "update " << i;  // 2.2 rad or more off: no speed
  }
  EXPECT_GT(std::abs(w.cat.heading), 0.3);
  EXPECT_GT(phaseTravel, 0.05);
  EXPECT_GT(w.swingsStarted, 0);
}

TEST(CatGait, StandingFeetResettleOneAtATime) {
  Walker w{standingCat({0, 43.4, 62}, 0)};
  for (int i = 0; i < footCount; ++i) w.cat.feet[i].planted = *w.cat.feet[i].planted + Vec3(1.0, 0, 0);
  PlanStep face = faceStep(0);
  double longest = 0, swingTime = 0;
  for (int i = 0; i < 60; ++i) {
    w.run(face, 0.02);
    int swinging = 0;
    for (const FootState& f : w.cat.feet) swinging += f.swing ? 1 : 0;
    ASSERT_LE(swinging, 1);
    swingTime = swinging ? swingTime + 0.02 : 0;
    longest = std::max(longest, swingTime);
  }
  EXPECT_GE(w.swingsStarted, 4);
  EXPECT_GE(longest, 0.24 - 0.021);
}

TEST(CatGait, FootOverTheBasketRimLiftsHigher) {
  CatState cat = standingCat({-40, 42.5, 72}, 0);
  FootSwing swing;
  swing.from = {-32, 44, 72};  // floor outside the basket
  swing.timed = true;
  cat.feet[0].planted = swing.from;
  cat.feet[0].swing = swing;
  // Middle of the step is on the rim (41) and the lower end is the cushion (42.5): 1.5 + 0.6.
  planFeet(cat, shippedTuning(), Pose::STAND, 0.001);
  ASSERT_TRUE(cat.feet[0].swing);
  EXPECT_NEAR(*cat.feet[0].swing->extra, 2.1, 1e-12);
}

TEST(CatGait, UnplantedPoseLetsFeetFollowThePose) {
  CatState cat = standingCat({0, 43.4, 62}, 0);
  for (int i = 0; i < 10; ++i) planFeet(cat, shippedTuning(), Pose::SIT, 0.05);
  for (const FootState& f : cat.feet) EXPECT_LT(f.w, 0.02);
  cat.params.values = shippedTuning().pose(Pose::SIT);
  planFeet(cat, shippedTuning(), Pose::SIT, 0.05);
  const auto rest = restFeet(cat.params.values);
  for (int i = 0; i < footCount; ++i) EXPECT_NEAR(cat.footLocal[i].x, rest[i].x, 0.02);
}

TEST(CatRoutes, RandomFloorPointsStayOnTheVisibleFloor) {
  test::FixedRandom low(0.0), high(0.999);
  const Vec3 a = randomFloorPoint(shippedTuning(), low);  // z 55, x −36: far from the basket
  EXPECT_NEAR(a.z, 55, 1e-12);
  EXPECT_NEAR(a.x, -36, 1e-12);
  EXPECT_EQ(a.y, 44);              // left of the rug
  test::FixedRandom basket(0.15);  // z 57.1, x near −31: outside the circle too
  const Vec3 b = randomFloorPoint(shippedTuning(), basket);
  EXPECT_GT(std::hypot(b.x + 40, b.z - 72), 10.5);
  const Vec3 c = randomFloorPoint(shippedTuning(), high);
  EXPECT_LE(c.x, 18);
}

}  // namespace
}  // namespace nook
