/*
 * Checks the camera projection and focus framing. makeProjection turns a design size, a render
 * size, a view angle, a centring flag and a design centre into a focal length and a principal
 * point. projectPoint maps world points through a ViewPose into normalised device coordinates.
 * fitFocus and measureFrame check that a named focus is framed at its intended fill, and
 * interpolateFocus is checked for blending positions linearly and turning yaw the shorter way.
 */
#include "view/projection.h"

#include <gtest/gtest.h>

#include "core/numbers.h"
#include "view/focus.h"
#include "view_fixture.h"

namespace nook::view {

// Both projections use the 160-wide design and a 90 degree angle, so the focal length is 80 /
// tan(45°) = 80 whatever the render width; the wide render's extra 80 columns do not change it.
TEST(Projection, FocalLengthComesFromTheDesignWidth) {
  const Projection narrow = makeProjection({{160, 144}, {160, 144}, 90, false, {80, 72}});
  const Projection wide = makeProjection({{160, 144}, {240, 144}, 90, false, {80, 72}});
  EXPECT_NEAR(narrow.focal, 80, 1e-9);
  EXPECT_DOUBLE_EQ(wide.focal, narrow.focal);
}

// Each case moves the principal point away from the design centre (80, 60). The 224-row portrait
// gains 80 rows and puts 35 % of them, 28, above, giving y 88. The 104-row case loses 40 rows and
// moves up by half of them, to 40. A centred projection ignores the design centre and takes the
// middle of the render size.
TEST(Projection, PrincipalPointSharesExtraColumnsAndRows) {
  struct Case {
    glm::dvec2 size;
    bool centred;
    glm::dvec2 expected;
  };
  const Case cases[] = {
      {{160, 144}, false, {80, 60}},
      {{240, 144}, false, {120, 60}},             // extra columns shared left and right
      {{160, 224}, false, {80, 60 + 80 * 0.35}},  // portrait: 35 % of extra rows above
      {{160, 104}, false, {80, 40}},              // fewer rows: half of the loss
      {{240, 144}, true, {120, 72}},
  };
  for (const Case& c : cases) {
    const Projection p = makeProjection({{160, 144}, c.size, 60, c.centred, {80, 60}});
    EXPECT_NEAR(p.principal.x, c.expected.x, 1e-9) << c.size.x << "x" << c.size.y;
    EXPECT_NEAR(p.principal.y, c.expected.y, 1e-9) << c.size.x << "x" << c.size.y;
  }
}

TEST(Projection, PrincipalPointProjectsTheViewDirection) {
  const Projection p = makeProjection({{160, 144}, {160, 144}, 60, false, {80, 60}});
  const ViewPose pose{{0, 0}, 0, 0.3, 0.1};
  const glm::dvec3 ahead = cameraPosition(pose) + viewDirection(0.3, 0.1) * 50.0;
  const glm::dvec2 ndc = *projectPoint(p, pose, ahead);
  EXPECT_NEAR(ndc.x, 0, 1e-9);
  // Row 60 of 144 in NDC, whose y runs from -1 at the bottom to 1 at the top: 1 - 60/144·2 ≈
  // 0.167.
  EXPECT_NEAR(ndc.y, 1 - 60.0 / 144 * 2, 1e-9);
  // A point behind the camera has no projection, so projectPoint answers an empty optional.
  EXPECT_FALSE(projectPoint(p, pose, cameraPosition(pose) - viewDirection(0.3, 0.1) * 5.0));
}

TEST(Projection, YawTurnsLeftAndPositivePitchLooksUp) {
  const Projection p = makeProjection({{160, 144}, {160, 144}, 60, true, {80, 72}});
  const ViewPose pose;
  // A point to the room's left (-x) and above (-y) shows up left and high on the screen.
  const glm::dvec2 ndc = *projectPoint(p, pose, {-10, -10, 50});
  EXPECT_LT(ndc.x, 0);
  EXPECT_GT(ndc.y, 0);
  EXPECT_LT(viewDirection(0.5, 0).x, 0);
  EXPECT_LT(viewDirection(0, 0.5).y, 0);
}

TEST(Focus, FitFramesTheSubjectAtTheRequestedFill) {
  const RoomDefinition room = testRoom();
  const Projection p = makeProjection({{160, 144}, {160, 144}, 60, true, {80, 72}});
  const std::optional<ViewPose> pose = fitFocus(room, "desk", p);
  ASSERT_TRUE(pose);
  const FrameMeasure m = measureFrame(p, *pose, focusPoints(room, "desk"));
  EXPECT_NEAR(m.span, 0.75, 0.03);
  EXPECT_NEAR(m.centre.x, 0, 0.02);
  EXPECT_NEAR(m.centre.y, 0, 0.02);
}

TEST(Focus, CoverFillsTheScreenWithTheArea) {
  const RoomDefinition room = testRoom();
  const Projection p = makeProjection({{160, 144}, {160, 144}, 60, true, {80, 72}});
  const std::optional<ViewPose> pose = fitFocus(room, "window-view", p);
  ASSERT_TRUE(pose);
  const FrameMeasure m = measureFrame(p, *pose, focusPoints(room, "window-view"));
  EXPECT_NEAR(m.cover, coverFill, 0.05);
}

// The 'ghost' entry is a default FocusDefinition with nothing to frame, and 'nothing' is not a
// focus id; neither gives a pose.
TEST(Focus, UnknownIdOrNothingToFrameIsIgnored) {
  RoomDefinition room = testRoom();
  room.focus.push_back({"ghost", FocusDefinition{}});
  const Projection p = makeProjection({});
  EXPECT_FALSE(fitFocus(room, "nothing", p));
  EXPECT_FALSE(fitFocus(room, "ghost", p));
}

TEST(Focus, InterpolationTakesTheShortWayRound) {
  // 170° and -170° are 20° apart the short way through 180°, so halfway the yaw is 180° rather
  // than 0°; the eye and the height blend linearly to 5 and 2.
  FocusTransition t{"x", {{0, 0}, 0, radians(170), 0}, {{10, 0}, 4, radians(-170), 0.2}, 0.5, false};
  const ViewPose mid = interpolateFocus(t);
  EXPECT_NEAR(mid.eye.x, 5, 1e-9);
  EXPECT_NEAR(mid.height, 2, 1e-9);
  EXPECT_NEAR(degrees(mid.yaw), 180, 1e-9);
}

}  // namespace nook::view
