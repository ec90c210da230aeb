// The picture's rectangle in a window and the mappings through it. In a tall window the picture
// fills only the top of its container, so a point found on the picture must land inside that
// rectangle, and a press below the picture is not on it.
#include "room/picture_rect.h"

#include <gtest/gtest.h>

#include "room/room_runtime.h"
#include "tests/support/recording_room.h"

namespace nook {
namespace {

TEST(PictureRect, KeepsTheContainersCornerAndWidthAndTakesTheUsedHeight) {
  const CanvasRect picture = pictureRect(CanvasRect{10, 20, 400, 900}, 400, 560);
  EXPECT_EQ(picture.left, 10);
  EXPECT_EQ(picture.top, 20);
  EXPECT_EQ(picture.width, 400);
  EXPECT_EQ(picture.height, 560);
}

TEST(PictureRect, DevicePointsLandOnThePictureNotOnTheWholeWindow) {
  const CanvasRect portrait{0, 0, 400, 560};  // a 400 by 900 window
  const CanvasRect offset{100, 50, 800, 400};
  struct Case {
    CanvasRect picture;
    DevicePoint device;
    double x, y;
  };
  for (const Case& c : {
           Case{portrait, {0, 0}, 200, 280},     // the middle of the picture, not 450 down
           Case{portrait, {-1, 1}, 0, 0},        // top-left corner
           Case{portrait, {1, -1}, 400, 560},    // bottom-right corner, above the window's bottom
           Case{offset, {0.5, -0.5}, 700, 350},  // three quarters across and down, after the offset
       }) {
    const WindowPoint point = windowPointOf(c.device, c.picture);
    EXPECT_DOUBLE_EQ(point.x, c.x) << c.device.x << "," << c.device.y;
    EXPECT_DOUBLE_EQ(point.y, c.y) << c.device.x << "," << c.device.y;
  }
}

TEST(PictureRect, WindowPointsAreMeasuredFromThePicturesCorner) {
  const CanvasRect picture{100, 50, 400, 560};
  struct Case {
    WindowPoint window;
    bool on;
    glm::dvec2 local;
  };
  for (const Case& c : {
           Case{{100, 50}, true, {0, 0}},
           Case{{300, 330}, true, {200, 280}},
           Case{{499, 609}, true, {399, 559}},
           Case{{500, 330}, false, {400, 280}},  // just right of the picture
           Case{{300, 610}, false, {200, 560}},  // just below it: the rest of a tall window
           Case{{99, 330}, false, {-1, 280}},
       }) {
    const std::optional<glm::dvec2> local = pictureLocal(c.window, picture);
    EXPECT_EQ(local.has_value(), c.on) << c.window.x << "," << c.window.y;
    if (local) {
      EXPECT_EQ(*local, c.local);
    }
    EXPECT_EQ(pictureOffset(c.window, picture), c.local);
  }
}

// The room answers the picture's rectangle when it is fitted; pointOf maps through it.
TEST(PictureRect, PointOfUsesTheFittedPictureInATallWindow) {
  SignalBus bus;
  testing::RoomScript script;
  script.locate = [](const std::string&) { return std::optional<DevicePoint>(DevicePoint{0, 0}); };
  script.fit = [](const CanvasRect& container) {
    return std::optional<CanvasRect>(pictureRect(container, container.width, 1.4 * container.width));
  };
  RoomRuntime room(
      std::make_unique<testing::RecordingRoom>(script), bus, [] { return 0.0; }, [] { return 0.0; },
      [](const std::string&) {});
  room.setCanvas(CanvasRect{0, 0, 400, 900});
  std::optional<WindowPoint> point = room.pointOf("lamp");
  ASSERT_TRUE(point);
  EXPECT_DOUBLE_EQ(point->x, 200);
  EXPECT_DOUBLE_EQ(point->y, 280);
  EXPECT_DOUBLE_EQ(room.picture().height, 560);
  EXPECT_DOUBLE_EQ(room.canvas().height, 900);
}

}  // namespace
}  // namespace nook
