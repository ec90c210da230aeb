/*
 * Tests for the rig layer: channel smoothing toward pose targets, crawl height caps, direct
 * channel overrides and look angles. They also cover soft two-bone reach, skeleton spine and tail
 * limits, and the blink, flick and ear-twitch timers. The local standingCat sets only the STAND
 * channels, the body position and a head position 5 ahead and 8 above the body.
 */
#include "cat/rig.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "cat/cat_skeleton.h"
#include "cat_fixture.h"
#include "core/smooth_damp.h"

namespace nook {
namespace {

using test::shippedTuning;

// No feet are set or planted, so footLocal keeps its default values.
CatState standingCat() {
  CatState cat;
  cat.params.values = shippedTuning().pose(Pose::STAND);
  cat.pos = {0, 44, 60};
  cat.headPos = {5, 36, 60};
  return cat;
}

StepOutput poseOutput(Pose p) {
  StepOutput out;
  out.pose = p;
  return out;
}

// Channels already at their STAND targets with zero velocity must stay exactly equal after an
// update. A fast step shortens smoothing: hipF moves from STAND's −3 toward SIT's −2.2 with the
// 0.32 smoothing time scaled by 0.35, matching a direct smoothDamp call.
TEST(CatChannels, SettledChannelStaysPutAndFastStepsShortenSmoothing) {
  CatState cat = standingCat();
  updateChannels(cat, shippedTuning(), poseOutput(Pose::STAND), Steering::none, 0.05);
  for (int i = 0; i < channelCount; ++i)
    EXPECT_EQ(cat.params.values.values[i], shippedTuning().pose(Pose::STAND).values[i]) << channelName(Channel(i));

  StepOutput fast = poseOutput(Pose::SIT);
  fast.fast = true;
  CatState jumping = standingCat();
  updateChannels(jumping, shippedTuning(), fast, Steering::none, 0.05);
  const Damped expected = smoothDamp(-3, -2.2, 0, 0.32 * 0.35, 0.05);
  EXPECT_DOUBLE_EQ(jumping.params.values[Channel::hipF], expected.value);
  EXPECT_DOUBLE_EQ(jumping.params.velocities[Channel::hipF], expected.velocity);
}

// crawlCaps(0) yields four caps with fixed values. At full crawl hipU is held at 3.9: starting at
// 3 while rising at 20, it never passes the cap over 100 updates, ends exactly on it, and has its
// upward velocity cut to zero or below.
TEST(CatChannels, CrawlCapsHoldUnderACeilingAndCutRisingVelocity) {
  const auto open = crawlCaps(0);
  EXPECT_DOUBLE_EQ(open[0].cap, 6.4);
  EXPECT_DOUBLE_EQ(open[1].cap, 6.3);
  EXPECT_DOUBLE_EQ(open[2].cap, 1.3);
  EXPECT_DOUBLE_EQ(open[3].cap, 1.4);

  CatState cat = standingCat();
  cat.params.values[Channel::hipU] = 3.0;
  cat.params.velocities[Channel::hipU] = 20;  // rising fast into the cap
  cat.crawl = 1;
  for (int i = 0; i < 100; ++i) {
    updateChannels(cat, shippedTuning(), poseOutput(Pose::STAND), Steering::none, 0.05);
    ASSERT_LE(cat.params.values[Channel::hipU], 3.9);
  }
  EXPECT_DOUBLE_EQ(cat.params.values[Channel::hipU], 3.9);
  EXPECT_LE(cat.params.velocities[Channel::hipU], 0);
}

// DirectChannels fills hipF, hipU, shU and spine in that order, and these values replace the SIT
// smoothing in the same update with hipU's velocity zeroed.
TEST(CatChannels, DirectValuesOverrideSmoothingInTheSameUpdate) {
  CatState cat = standingCat();
  StepOutput out = poseOutput(Pose::SIT);
  out.direct = DirectChannels{-1, 8, 9, 7.9};
  updateChannels(cat, shippedTuning(), out, Steering::none, 0.05);
  EXPECT_EQ(cat.params.values[Channel::hipF], -1);
  EXPECT_EQ(cat.params.values[Channel::hipU], 8);
  EXPECT_EQ(cat.params.values[Channel::shU], 9);
  EXPECT_EQ(cat.params.values[Channel::spine], 7.9);
  EXPECT_EQ(cat.params.velocities[Channel::hipU], 0);
}

TEST(CatChannels, LookAnglesAimTheHeadAndAreClamped) {
  CatState cat = standingCat();
  // Straight ahead and level: no turn, no tilt.
  LookAngles ahead = lookAngles(cat, cat.headPos + Vec3(10, 0, 0));
  EXPECT_NEAR(ahead.headYaw, 0, 1e-12);
  EXPECT_NEAR(ahead.headPitch, 0, 1e-12);
  // Up is smaller room y; to the left is +z for a cat heading along +x.
  LookAngles up = lookAngles(cat, cat.headPos + Vec3(10, -10, 0));
  EXPECT_NEAR(up.headPitch, 0.785398, 1e-6);
  LookAngles behind = lookAngles(cat, cat.headPos + Vec3(-10, 30, 1));
  EXPECT_DOUBLE_EQ(behind.headYaw, 1.6);
  EXPECT_DOUBLE_EQ(behind.headPitch, -0.8);
}

// Both bones are 2.7 long (5.4 in total), and softness starts at 0.9 of that, 4.86. The near
// target is √17 ≈ 4.12 from the root, so it is reached exactly. For the straight-down target at
// 5.4 the softened reach is about 5.201, half of it about 2.601, so the elbow sits about 0.726 out
// in x.
TEST(CatSkeleton, SoftReachNeverStraightensAndStartsAtTheRoot) {
  const Pair bones{2.7, 2.7};
  const Vec3 root{0, 5, 0};
  // Within 0.9 of the full length the leg reaches exactly: both bones keep their lengths.
  const Vec3 near{1, 1, 0};
  const Vec3 j = softIK(root, near, bones, 0.9, LegEnd::front);
  EXPECT_NEAR(glm::length(j - root), 2.7, 1e-9);
  EXPECT_NEAR(glm::length(near - j), 2.7, 1e-9);
  EXPECT_LT(j.x, 0.8);  // the elbow bends backward
  // At the full length the softened leg is still bent (reach 4.86 + 0.54·(1 − 1/e)), and the
  // lower bone stretches to the real foot instead of leaving it.
  const Vec3 far = root + Vec3(0, -5.4, 0);
  const Vec3 jf = softIK(root, far, bones, 0.9, LegEnd::hind);
  EXPECT_NEAR(jf.x, std::sqrt(2.7 * 2.7 - std::pow((4.86 + 0.54 * (1 - std::exp(-1))) / 2, 2)), 1e-9);
  EXPECT_NEAR(glm::length(jf - root), 2.7, 1e-9);
  EXPECT_GT(glm::length(far - jf), 2.7);
  // At the root itself the reach is 0.01, not a division by zero.
  const Vec3 j0 = softIK(root, root, bones, 0.9, LegEnd::front);
  EXPECT_TRUE(std::isfinite(j0.x) && std::isfinite(j0.y));
}

// With spine 1 the shoulder is expected exactly one unit ahead of the hip. All ten tail points
// after the first stay at or above groundClear while the cat is grounded, even with the tail
// pitched down.
TEST(CatSkeleton, ShortSpineKeepsAForwardPartAndTailClearsTheGround) {
  CatState cat = standingCat();
  cat.footLocal = {Vec3(4.3, 0, 1.1), Vec3(3.6, 0, -1.1), Vec3(-4.2, 0, 1.3), Vec3(-3.6, 0, -1.3)};
  cat.params.values[Channel::spine] = 1;
  cat.params.values[Channel::hipU] = 2;
  cat.params.values[Channel::shU] = 6;
  cat.params.values[Channel::tailPitch] = -1.3;  // tail hanging down toward the floor
  const CatSkeleton sk = evaluateSkeleton(cat, shippedTuning());
  EXPECT_NEAR(sk.shoulder.x - sk.hip.x, 1, 1e-9);
  ASSERT_EQ(sk.tail.size(), 10u);
  for (size_t i = 1; i < sk.tail.size(); ++i) EXPECT_GE(sk.tail[i].y, shippedTuning().tuning.CAT.groundClear - 1e-9);

  cat.groundW = 0;  // in the air the tail may hang lower
  const CatSkeleton air = evaluateSkeleton(cat, shippedTuning());
  EXPECT_LT(air.tail.back().y, shippedTuning().tuning.CAT.groundClear);
}

// eyeOpen 0.2 keeps blink and flick at zero for 400 updates of 0.05 s, yet the ear still twitches
// under the fixed random value 0.25. With the eyes fully open a blink above 0.5 appears within ten
// seconds.
TEST(CatTimers, ClosedEyesNeitherBlinkNorFlickButEarsStillTwitch) {
  CatState cat = standingCat();
  cat.params.values[Channel::eyeOpen] = 0.2;
  test::FixedRandom random(0.25);
  cat.timers = newTimers(shippedTuning(), random);
  bool twitched = false;
  for (int i = 0; i < 400; ++i) {
    updateTimers(cat, shippedTuning(), random, ActRunning::yes, 0.05);
    EXPECT_EQ(cat.blink, 0);
    EXPECT_EQ(cat.flick, 0);
    twitched = twitched || cat.earTwitch[0] > 0;
  }
  EXPECT_TRUE(twitched);
  cat.params.values[Channel::eyeOpen] = 1;
  double blink = 0;
  for (int i = 0; i < 200; ++i) {
    updateTimers(cat, shippedTuning(), random, ActRunning::yes, 0.05);
    blink = std::max(blink, cat.blink);
  }
  EXPECT_GT(blink, 0.5);
}

}  // namespace
}  // namespace nook
