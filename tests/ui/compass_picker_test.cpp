/*
 * Tests three parts of the compass picker. nearestCompassPoint turns a bearing in degrees into an
 * index into compassPoints(). compassArrow draws a 12×12 arrow turned to the nearest eighth of a
 * circle. CompassPicker is laid out as a grid of cells inside a WidgetRoot and reports a picked
 * bearing through its callback. The grid test keeps a reference to the picker before its
 * unique_ptr is moved into the root, so the test can still ask for cells and the selection
 * afterwards.
 */
#include "ui/compass_picker.h"

#include <gtest/gtest.h>

namespace nook::ui {
namespace {

// Turns a bearing into the name of the point the picker would choose, so each case reads as a name
// and not as an index.
std::string_view nearest(double from) { return compassPoints()[nearestCompassPoint(from)].name; }

TEST(CompassNearest, PicksTheNearestPointCountingNorthAlsoAt360) {
  struct Case {
    double from;
    std::string_view point;
  };
  // The wrap cases: 350 and -10 both land on n, and 725 is two full turns plus 5, so it is n as
  // well. The cases 22.5 and 22.6 show where n gives way to ne.
  for (const Case& c : {Case{0, "n"}, Case{350, "n"}, Case{337.5, "nw"}, Case{22.5, "n"}, Case{22.6, "ne"},
                        Case{90, "e"}, Case{200, "s"}, Case{360, "n"}, Case{725, "n"}, Case{-10, "n"},
                        Case{292.5, "nw"} /* tie with w: nw comes first */}) {
    EXPECT_EQ(nearest(c.from), c.point) << c.from;
  }
}

TEST(CompassArrow, TurnsInEighthsAndKeepsItsShape) {
  const RgbaImage up = compassArrow(0);
  EXPECT_EQ(up.at(5, 0)[3], 255) << "tip at the top";
  EXPECT_EQ(up.at(5, 11)[3], 255) << "shaft to the bottom";
  const RgbaImage down = compassArrow(180);
  // Turning the arrow half a circle mirrors the 12-pixel grid, so the tip's column 5 becomes 11 -
  // 5 = 6.
  EXPECT_EQ(down.at(6, 11)[3], 255) << "tip at the bottom";
  EXPECT_EQ(down.at(6, 0)[3], 255);
  const RgbaImage right = compassArrow(90);
  EXPECT_EQ(right.at(11, 5)[3], 255) << "tip at the right";
  const RgbaImage northEast = compassArrow(45);
  EXPECT_EQ(northEast.at(11, 0)[3], 255) << "tip in the top right corner";
  // 360 draws the same pixels as 0, and 44 gives the same pixels as 45.
  EXPECT_EQ(compassArrow(360).pixels, up.pixels);
  EXPECT_EQ(compassArrow(44).pixels, northEast.pixels) << "rounds to the nearest eighth";
  // Counts the pixels with any coverage at 0 and at 270 degrees, so a quarter turn must keep the
  // arrow's filled area.
  int filled = 0;
  int turnedFilled = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      filled += up.at(x, y)[3] > 0;
      turnedFilled += compassArrow(270).at(x, y)[3] > 0;
    }
  }
  EXPECT_EQ(filled, turnedFilled);
}

TEST(CompassPickerInput, GridOrderAndPicking) {
  static const TextShaper shaper;
  std::vector<double> picked;
  auto picker = std::make_unique<CompassPicker>("Wind from", 350, [&](double d) { picked.push_back(d); });
  CompassPicker& ref = *picker;
  WidgetRoot root(std::move(picker));
  root.layout({shaper, 13, 14}, {0, 0, 400, 400});
  // The starting bearing of 350 selects n, the nearest point.
  EXPECT_EQ(compassPoints()[ref.selected()].name, "n");
  // Cells are 56 wide, with a 6-unit gap between columns and between rows. Cell 3 sits directly
  // below cell 0, so each row holds three cells.
  EXPECT_DOUBLE_EQ(ref.cell(1).x - ref.cell(0).right(), 6);
  EXPECT_DOUBLE_EQ(ref.cell(3).y - ref.cell(0).bottom(), 6);
  EXPECT_DOUBLE_EQ(ref.cell(0).width, 56);
  // Slot 8 is the south-east cell.
  root.pointer(PointerPhase::down, ref.cell(8).centre());
  // A press and a release on the same cell pick once, and the callback receives 135 for
  // south-east.
  root.pointer(PointerPhase::up, ref.cell(8).centre());
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_DOUBLE_EQ(picked[0], 135);
  // The centre cell is no choice.
  root.pointer(PointerPhase::down, ref.cell(4).centre());
  root.pointer(PointerPhase::up, ref.cell(4).centre());
  // The count stays at one, so the centre cell never calls back.
  EXPECT_EQ(picked.size(), 1u);
}

}  // namespace
}  // namespace nook::ui
