/*
 * Checks buildWalkArea, blockerAt and moveWithin on the test room. Objects resting on the floor
 * become obstacles in definition order; the shell and things resting on furniture do not, and a
 * room without a CameraWalk has no area at all. blockerAt reports the shrunk walls before any
 * obstacle, and moveWithin slides along a blocker, keeping the free axis and listing what it
 * touched.
 */
#include "view/walk_area.h"

#include <gtest/gtest.h>

#include "view_fixture.h"

namespace nook::view {

// The shell is the room itself, and the mug, papers and pillow rest on other furniture, which
// leaves bed, desk and armchair.
TEST(WalkArea, FurnitureOnTheFloorBlocksButTheShellAndThingsOnTopDoNot) {
  const std::optional<WalkArea> area = buildWalkArea(testRoom());
  ASSERT_TRUE(area);
  std::vector<std::string> ids;
  for (const Obstacle& o : area->obstacles) ids.push_back(o.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"bed", "desk", "armchair"}));
}

TEST(WalkArea, NoWalkMeansNoArea) {
  RoomDefinition room = testRoom();
  room.camera.walk.reset();
  EXPECT_FALSE(buildWalkArea(room));
}

TEST(WalkArea, BlockersAreTheShrunkWallsThenObstaclesInOrder) {
  const WalkArea area = *buildWalkArea(testRoom());
  // The walk's x range ends at 60, and the radius of 4 shrinks it to 56, so 56.5 lies beyond it;
  // likewise -55 + 4 = -51 puts -51.5 beyond the near wall.
  EXPECT_EQ(blockerAt(area, {56.5, 0}), "wall");  // beyond 60 - radius 4
  EXPECT_EQ(blockerAt(area, {0, -51.5}), "wall");
  EXPECT_FALSE(blockerAt(area, {0, 0}));
  // The bed spans z 40 to 80, so z 38 lies within the radius of 4 from its edge.
  EXPECT_EQ(blockerAt(area, {-40, 38}), "bed");  // within the radius of the bed's edge at z 40
}

TEST(WalkArea, MovesSlideAlongWhatTheyTouch) {
  const WalkArea area = *buildWalkArea(testRoom());
  // Walking diagonally into the bed's near edge: z stops at the edge, x carries on.
  const MoveResult move = moveWithin(area, {-40, 30}, {5, 10});
  EXPECT_NEAR(move.position.x, -35, 1e-9);
  EXPECT_NEAR(move.position.y, 36, 0.01);
  EXPECT_LE(move.position.y, 36);
  EXPECT_EQ(move.blockers, (std::vector<std::string>{"bed"}));
}

}  // namespace nook::view

#include "view/switch_turns.h"
#include "view/viewer_shadow.h"

namespace nook::view {

TEST(ViewerShadow, PointsAwayFromANearLampStretchedByItsDistance) {
  ViewerShadowTracker tracker({20, 0});
  const PlayerShadow s = tracker.update({{20, 0}, {0, 0}, 30, 44, 0, {{0, 10, 0}}});
  EXPECT_NEAR(s.direction.x, 1, 1e-12);
  EXPECT_NEAR(s.length, 6 * (1 + 0.45), 1e-12);
  EXPECT_NEAR(s.centre.x, 20 + s.length * 0.45 * 0.8, 1e-12);
  EXPECT_EQ(s.centre.y, 44);
  EXPECT_EQ(s.width, 4.5);
}

TEST(ViewerShadow, WithoutALampFallsAlongTheViewUnstretched) {
  ViewerShadowTracker tracker({0, 0});
  const PlayerShadow s = tracker.update({{0, 0}, {0, 0}, 30, 44, 0, {{100, 0, 0}}});
  EXPECT_NEAR(s.direction.z, 1, 1e-12);
  EXPECT_EQ(s.length, 6);
}

TEST(SwitchTurns, SwingAtASteadyRateAndLandExactly) {
  RoomDefinition room;
  SwitchDefinition door;
  door.objects = {"door"};
  door.turn = SwitchTurn{{0, 0, 0}, {0, -1, 0}, 90, 1};
  room.switches = {{"door", door}};
  std::vector<SwitchTurnState> turns = initialSwitchTurns(room, {});
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ(turns[0].angle, 0);
  ASSERT_TRUE(aimSwitch(turns, "door", true));
  EXPECT_TRUE(stepSwitchTurns(turns, 0.5).empty());
  EXPECT_NEAR(turns[0].angle, 45, 1e-12);
  EXPECT_EQ(stepSwitchTurns(turns, 0.6).size(), 1u);
  EXPECT_EQ(turns[0].angle, 90);
  EXPECT_EQ(initialSwitchTurns(room, {{"door", true}})[0].angle, 90);
}

}  // namespace nook::view
