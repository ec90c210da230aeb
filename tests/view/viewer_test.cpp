/*
 * Drives a Viewer over the test room through a FakeScene, with no renderer. Each test feeds
 * pointer, wheel and key input, steps frames with run, and then checks the pose, seat, focus and
 * writing state along with the events the viewer emitted. Before each test the fixture sets a
 * 160x144 render size on an 800x720 canvas, and tap sends a down, an optional move and an up 20 ms
 * later under one pointer id. Timing decides the outcome: taps 300 ms apart pair into a double
 * tap, while taps 400 ms apart stay single.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core/numbers.h"
#include "view_fixture.h"

namespace nook::view {

namespace {

struct ViewerTest : ::testing::Test {
  RoomDefinition room = testRoom();
  FakeScene scene;
  Viewer viewer{room, scene, {160, 144}};

  // The home position depends on the render size, so the size is set before any test reads the
  // eye.
  void SetUp() override { viewer.setRenderSize({160, 144}, {800, 720}); }

  void tap(glm::dvec2 at, double timeMs, long long id = 1, glm::dvec2 moveBy = {0, 0}) {
    viewer.pointerDown({at, id, false, timeMs});
    if (moveBy != glm::dvec2{0, 0}) viewer.pointerMove({at + moveBy, id, false, timeMs + 10});
    viewer.pointerUp({at + moveBy, id, false, timeMs + 20});
  }
};

// At 160x144 home is (0, 10); the taller 160x224 shape moves home to (0, 5).
TEST_F(ViewerTest, StartsAtHomeOnceTheSizeIsKnown) {
  EXPECT_EQ(viewer.eye(), glm::dvec2(0, 10));
  EXPECT_TRUE(viewer.atHome());
  viewer.setRenderSize({160, 224}, {400, 560});
  EXPECT_EQ(viewer.homePosition(), glm::dvec2(0, 5));
}

// The eye follows home through shape changes only while atHome holds; after a walk it stays where
// it is.
TEST_F(ViewerTest, AViewerAtHomeStaysHomeWhenTheWindowChangesShape) {
  viewer.setRenderSize({160, 224}, {400, 560});
  EXPECT_EQ(viewer.eye(), glm::dvec2(0, 5));
  EXPECT_TRUE(viewer.atHome());
  viewer.setRenderSize({200, 144}, {1000, 720});
  EXPECT_EQ(viewer.eye(), glm::dvec2(0, 10));
  EXPECT_TRUE(viewer.atHome());

  // One who walked away is left where they stand.
  viewer.walkTo({20, 30});
  run(viewer, 10);
  const glm::dvec2 away = viewer.eye();
  viewer.setRenderSize({160, 224}, {400, 560});
  EXPECT_EQ(viewer.eye(), away);
  EXPECT_FALSE(viewer.atHome());
}

// With a CameraLook of 80, look clamps the pitch target to [-30°, 80°]. Without a look the pitch
// target stays 0, while the yaw still follows.
TEST_F(ViewerTest, PitchIsClampedBetweenMinusThirtyAndMaxPitch) {
  viewer.look(0, radians(85));
  EXPECT_NEAR(degrees(viewer.pitchTarget()), 80, 1e-9);
  viewer.look(0, radians(-85));
  EXPECT_NEAR(degrees(viewer.pitchTarget()), -30, 1e-9);
  room.camera.look.reset();
  Viewer flat{room, scene, {160, 144}};
  flat.look(1, 0.5);
  EXPECT_EQ(flat.pitchTarget(), 0);
  EXPECT_EQ(flat.yawTarget(), 1);
}

// With the third optics value at 0 the turn lands in one frame and exactly one ViewSettled
// follows, carrying the target yaw. At 0.25 no event arrives within 0.2 s, and a single one
// arrives once the turn has settled.
TEST_F(ViewerTest, OrbitComesOnceTheTurnSettles) {
  viewer.setOptics({std::nullopt, 1, 0, false});
  viewer.look(radians(10), 0);
  run(viewer, 1.0 / 60);
  ASSERT_EQ(scene.events.size(), 1u);
  ASSERT_TRUE(scene.lastIs<ViewSettled>());
  EXPECT_NEAR(degrees(std::get<ViewSettled>(scene.events[0]).yaw), 10, 1e-9);

  scene.events.clear();
  viewer.setOptics({std::nullopt, 1, 0.25, false});
  viewer.look(radians(20), radians(5));
  run(viewer, 0.2);
  EXPECT_TRUE(scene.events.empty());
  run(viewer, 5);
  ASSERT_EQ(scene.events.size(), 1u);
  ASSERT_TRUE(scene.lastIs<ViewSettled>());
  EXPECT_NEAR(degrees(std::get<ViewSettled>(scene.events[0]).pitch), 5, 1e-9);
}

// A move of 3 pixels still counts as a tap and schedules a timeout. A move of 5 pixels is a drag:
// it turns the yaw target, schedules nothing and leaves the count at 1.
TEST_F(ViewerTest, SmallMovesAreTapsAndLargerOnesDrag) {
  scene.floorPoint = glm::dvec3{10, 44, 20};
  tap({100, 100}, 0, 1, {3, 0});
  EXPECT_EQ(scene.tapTimers, 1);
  viewer.tapTimeout();
  tap({100, 100}, 1000, 1, {5, 0});
  EXPECT_EQ(scene.tapTimers, 1);
  EXPECT_NE(viewer.yawTarget(), 0);
}

// A mouse drag across the whole 800-pixel canvas covers the 160 design columns and turns the yaw
// by 160 / focal radians, seen as a negative yaw. A touch drag moves the picture the other way, so
// the yaw rises above that value.
TEST_F(ViewerTest, MouseDragAcrossTheCanvasTurnsByTheViewAngle) {
  viewer.pointerDown({{0, 100}, 1, false, 0});
  viewer.pointerMove({{800, 100}, 1, false, 10});
  EXPECT_NEAR(degrees(-viewer.yawTarget()), degrees(160 / viewer.focal()), 1e-9);
  viewer.pointerUp({{800, 100}, 1, false, 20});
  viewer.pointerDown({{0, 100}, 2, true, 100});
  viewer.pointerMove({{80, 100}, 2, true, 110});
  EXPECT_GT(viewer.yawTarget(), -160 / viewer.focal());  // touch drags the picture the other way
}

// The second tap inside the double-tap window cancels the first tap's timeout, bringing the count
// back to 0, and clicks the picked object instead of walking to the floor point.
TEST_F(ViewerTest, TwoQuickTapsAreADoubleTapAndNoWalk) {
  scene.floorPoint = glm::dvec3{10, 44, 20};
  scene.picked = "armchair";
  tap({100, 100}, 0);
  tap({108, 104}, 300);
  EXPECT_EQ(scene.tapTimers, 0);
  EXPECT_EQ(scene.clicks, std::vector<std::string>{"armchair"});
  EXPECT_EQ(scene.events, std::vector<ViewerEvent>{ObjectClicked{"armchair"}});
}

// At 400 ms apart the taps are two single taps, each scheduling its own timeout, and neither
// clicks.
TEST_F(ViewerTest, TapsFarApartInTimeEachWalk) {
  scene.floorPoint = glm::dvec3{10, 44, 30};
  tap({100, 100}, 0);
  tap({100, 100}, 400);
  EXPECT_EQ(scene.tapTimers, 2);
  EXPECT_TRUE(scene.clicks.empty());
}

// After 10 s of frames the eye is within 0.4 of the target, and the last event is WalkArrived.
TEST_F(ViewerTest, WalksToATappedPointAndArrives) {
  viewer.walkTo({20, 30});
  run(viewer, 10);
  EXPECT_LT(glm::length(viewer.eye() - glm::dvec2(20, 30)), 0.4);
  EXPECT_TRUE(scene.lastIs<WalkArrived>());
}

// Walking, sitting and writing aim the view every frame; "orbit" comes when a turn settles, not
// on every frame of a steady walk or a held pose.
TEST_F(ViewerTest, SteadyWalksAndHeldPosesDoNotRepeatOrbit) {
  // Counts ViewSettled events through a walk, a seated pause, writing and an explicit look.
  auto orbits = [&] { return scene.count<ViewSettled>(); };
  viewer.walkTo({20, 60});
  run(viewer, 10);
  ASSERT_TRUE(scene.saw<WalkArrived>());
  EXPECT_LE(orbits(), 2);

  scene.events.clear();
  scene.picked = "chair";
  // Two taps 100 ms apart on 'chair' make a double tap, which walks to the seat's approach point
  // and sits.
  tap({1, 1}, 0);
  tap({1, 1}, 100);
  run(viewer, 12);
  ASSERT_EQ(viewer.seat(), "chair");
  scene.events.clear();
  run(viewer, 2);
  EXPECT_EQ(orbits(), 0);  // seated and still

  scene.picked = "papers";
  // These times lie far beyond the earlier taps, so the two pair only with each other.
  tap({1, 1}, 20000);
  tap({1, 1}, 20100);
  run(viewer, 5);  // the pitch has eased down and settled
  scene.events.clear();
  run(viewer, 3);
  EXPECT_EQ(orbits(), 0);  // writing lines with the view held

  viewer.look(viewer.yawTarget(), viewer.pitchTarget());
  run(viewer, 1.0 / 60);
  EXPECT_EQ(orbits(), 1);  // an explicit look is always answered
}

// Starting at z 20 and walking along x -40 to z 90 runs into the bed, which spans z 40 to 80. The
// contact emits WalkBlocked once, the walk ends with WalkArrived, and the eye stays short of z 40.
TEST_F(ViewerTest, WalkingIntoTheBedSlidesAndIsBlockedOncePerContact) {
  viewer.setEye({-40, 20});
  viewer.walkTo({-40, 90});
  run(viewer, 6);
  EXPECT_EQ(scene.count<WalkBlocked>(), 1);
  EXPECT_TRUE(std::count(scene.events.begin(), scene.events.end(), ViewerEvent{WalkBlocked{"bed"}}));
  EXPECT_TRUE(scene.saw<WalkArrived>());  // gives up after being stuck and ends as if arrived
  EXPECT_LT(viewer.eye().y, 40);
}

// The pillow is in the bed's also list, so a double tap on it seats the viewer on the bed at eye
// height 16. A later walkTo emits SeatLeft first and then walks.
TEST_F(ViewerTest, DoubleTapOnAPillowWalksToTheBedAndSits) {
  scene.picked = "pillow";
  tap({100, 100}, 0);
  tap({100, 100}, 100);
  run(viewer, 12);
  EXPECT_EQ(viewer.seat(), "bed");
  EXPECT_TRUE(std::count(scene.events.begin(), scene.events.end(), ViewerEvent{SeatTaken{"bed"}}));
  EXPECT_NEAR(viewer.eyeHeight(), 16, 1e-9);

  // A tap on the floor stands up first, then walks on.
  scene.events.clear();
  viewer.walkTo({0, 0});
  run(viewer, 1.2);
  EXPECT_TRUE(scene.saw<SeatLeft>());
  EXPECT_FALSE(viewer.seat());
  run(viewer, 10);
  EXPECT_TRUE(scene.saw<WalkArrived>());
}

// Steps one frame at a time until seated and sorts each frame's shadow flag by whether the eye is
// raised. The shadow must be off whenever the height is above 0 and on for at least one frame on
// foot.
TEST_F(ViewerTest, TheFloorShadowIsCastOnlyOnFoot) {
  EXPECT_TRUE(viewer.castsFloorShadow());
  scene.picked = "pillow";
  tap({100, 100}, 0);
  tap({100, 100}, 100);
  bool shadowWhileSitting = false, walked = false;
  for (int i = 0; i < 12 * 60 && !viewer.seat(); ++i) {
    run(viewer, 1.0 / 60);
    if (viewer.eyeHeight() > 0)
      shadowWhileSitting = shadowWhileSitting || viewer.castsFloorShadow();
    else
      walked = walked || viewer.castsFloorShadow();
  }
  ASSERT_EQ(viewer.seat(), "bed");
  EXPECT_TRUE(walked);
  EXPECT_FALSE(shadowWhileSitting);
  EXPECT_FALSE(viewer.castsFloorShadow());

  // Standing up takes longer than 0.5 s, and the shadow stays off until then; by 1.2 s the viewer
  // is on foot and casts it again.
  viewer.walkTo({0, 0});
  run(viewer, 0.5);  // standing up
  EXPECT_FALSE(viewer.seat());
  EXPECT_FALSE(viewer.castsFloorShadow());
  run(viewer, 0.7);
  EXPECT_TRUE(viewer.castsFloorShadow());

  // A room without a CameraWalk never casts a floor shadow.
  room.camera.walk.reset();
  Viewer still{room, scene, {160, 144}};
  EXPECT_FALSE(still.castsFloorShadow());
}

// Writing starts with a double tap on 'papers' while seated on the chair. The pitch target holds
// at the chair's -20° through 1.6 s and has eased to the write pitch of -8° by 4.7 s, when the pen
// shows.
TEST_F(ViewerTest, WritingAtTheDeskEasesThePitchAndEndsOnAPress) {
  scene.picked = "chair";
  tap({1, 1}, 0);
  tap({1, 1}, 100);
  run(viewer, 12);
  ASSERT_EQ(viewer.seat(), "chair");
  scene.events.clear();
  scene.picked = "papers";
  tap({1, 1}, 20000);
  tap({1, 1}, 20100);
  ASSERT_TRUE(viewer.writingActive());
  EXPECT_EQ(scene.events.back(), ViewerEvent{WritingChanged{true}});
  run(viewer, 1.6);
  EXPECT_NEAR(degrees(viewer.pitchTarget()), -20, 0.01);
  run(viewer, 3.1);
  EXPECT_NEAR(degrees(viewer.pitchTarget()), -8, 0.01);
  EXPECT_TRUE(viewer.writingPose()->penShown);
  // The sheet lies on the papers (their top is at 15.9, the desk's at 16) and the pen on the sheet.
  const WritingPose pose = *viewer.writingPose();
  // The sheet sits 0.1 above the papers' top at 15.9, and the pen sits higher still, since smaller
  // y is higher.
  EXPECT_NEAR(pose.sheet.y, 15.8, 1e-9);
  EXPECT_LT(pose.pen.y, pose.sheet.y);

  // A press while writing ends the writing and is consumed, so no tap timeout is scheduled for it.
  viewer.pointerDown({{1, 1}, 9, false, 30000});
  viewer.pointerUp({{1, 1}, 9, false, 30010});
  EXPECT_EQ(scene.tapTimers, 0);  // the press that sends the sheet away is not a tap
  run(viewer, 0.8);
  EXPECT_FALSE(viewer.writingActive());
  EXPECT_EQ(scene.events.back(), ViewerEvent{WritingChanged{false}});
}

// The box distance of 50 is nearer than the object hit at 80, so the double tap lands on the
// window-view focus area in front of 'tree'. It opens that close-up instead of clicking the tree.
TEST_F(ViewerTest, AreaInFrontOfThePickedObjectOpensItsCloseUp) {
  scene.picked = "tree";
  scene.hit = 80;
  scene.box = 50;
  tap({100, 100}, 0);
  tap({100, 100}, 100);
  EXPECT_EQ(scene.events.front(), ViewerEvent{ObjectClicked{"window-view"}});
  EXPECT_EQ(viewer.focused(), "window-view");
  run(viewer, 0.75);
  EXPECT_EQ(scene.events.back(), ViewerEvent{FocusReached{"window-view"}});
  // Any key leaves; the way back ends with a focus signal without a target.
  viewer.key();
  EXPECT_FALSE(viewer.focused());
  run(viewer, 0.75);
  EXPECT_EQ(scene.events.back(), ViewerEvent{FocusReached{}});
}

// The wheel clamps the view angle between 30° and the room's 60°, so the focal length runs from
// 80/tan 15° to 80/tan 30°; resetPlace restores home.
TEST_F(ViewerTest, WheelZoomStaysBetweenThirtyDegreesAndTheChosenAngle) {
  viewer.wheel(-100000);
  EXPECT_NEAR(viewer.focal(), 80 / std::tan(radians(15)), 1e-9);
  viewer.wheel(100000);
  EXPECT_NEAR(viewer.focal(), 80 / std::tan(radians(30)), 1e-9);
  EXPECT_FALSE(viewer.atHome());  // a zoom is not home
  viewer.resetPlace();
  EXPECT_TRUE(viewer.atHome());
}

}  // namespace
}  // namespace nook::view
