/*
 * Tests BottomSheet, a panel that slides up over a backdrop and holds a column of controls.
 * SheetFixture builds one with two toggle switches, opened at 1000 ms and laid out in a 1000 by
 * 600 viewport, and counts the close and toggle callbacks. The tests drive the sheet through
 * pointer, key and tick with explicit times, and read offset, leaving and focus to check the
 * slide, each way of closing and the keyboard order. sheetRect is checked on its own.
 */
#include "ui/bottom_sheet.h"

#include <gtest/gtest.h>

#include "ui/toggle_switch.h"
#include "ui_test_support.h"

namespace nook::ui {
namespace {

using testing::shaper;

struct SheetFixture {
  int closes = 0;
  int toggles = 0;
  ToggleSwitch* toggle = nullptr;
  std::unique_ptr<BottomSheet> sheet;

  explicit SheetFixture(Motion motion = Motion::full, double openedAt = 1000) {
    auto column = std::make_unique<Column>(28);
    // Only the first toggle counts its presses. Its pointer is kept to find its bounds and to
    // compare focus.
    toggle = &column->add(std::make_unique<ToggleSwitch>("Desk lamp", false, [this] { ++toggles; }));
    column->add(std::make_unique<ToggleSwitch>("Floor lamp", true, nullptr));
    sheet = std::make_unique<BottomSheet>(
        "Lights", std::move(column), [this] { ++closes; }, openedAt, motion);
    sheet->layout({shaper(), 13, 14}, {{1000, 600}});
  }
  void press(PointerPhase phase, Point p, double now) { sheet->pointer(phase, p, now); }
};

TEST(SheetGeometry, WidthHeightAndLandscapeLimit) {
  // In a wide viewport the width is two thirds, 1000 * 2 / 3 = 733.33, centred and flush with the
  // bottom. The height is the two sizes plus 12: 56 + 200 + 12 = 268.
  const Rect wide = sheetRect({{1000, 600}}, 56, 200);
  EXPECT_NEAR(wide.width, 733.33, 0.01);
  EXPECT_NEAR(wide.x, (1000 - 733.333333) / 2, 1e-3);
  EXPECT_DOUBLE_EQ(wide.bottom(), 600);
  EXPECT_DOUBLE_EQ(wide.height, 56 + 200 + 12);
  EXPECT_DOUBLE_EQ(sheetRect({{400, 800}}, 56, 200).width, 400);
  // A tall request is capped at 80 percent of the viewport height: 0.8 * 600 = 480.
  EXPECT_DOUBLE_EQ(sheetRect({{1000, 600}}, 56, 2000).height, 480) << "80 percent of the viewport";
  EXPECT_DOUBLE_EQ(sheetRect({{1000, 480}, 10, 0, true}, 56, 2000).height, 446) << "landscape, at most 500 high";
  EXPECT_DOUBLE_EQ(sheetRect({{1000, 600}, 10, 0, true}, 56, 2000).height, 480);
  EXPECT_DOUBLE_EQ(sheetRect({{1000, 600}, 0, 20}, 56, 100).height, 56 + 100 + 12 + 20) << "safe area below";
}

TEST(SheetMotion, SlidesUpInThreeTenthsOfASecond) {
  SheetFixture f;
  const double h = f.sheet->sheet().height;
  // Offset is how far the sheet sits below its resting place: its full height at opening and 0
  // once 300 ms have passed.
  EXPECT_DOUBLE_EQ(f.sheet->offset(1000), h);
  EXPECT_GT(f.sheet->offset(1150), 0);
  EXPECT_LT(f.sheet->offset(1150), h / 2) << "ease-out covers most of the way early";
  EXPECT_DOUBLE_EQ(f.sheet->offset(1300), 0);

  SheetFixture still(Motion::reduced);
  EXPECT_DOUBLE_EQ(still.sheet->offset(1000), 0);
}

TEST(SheetClosing, EscapeSlidesOutAndReportsCloseOnceAfter300ms) {
  SheetFixture f;
  f.sheet->key("Escape", false, 2000);
  EXPECT_TRUE(f.sheet->leaving());
  // A second Escape while leaving does not restart the 300 ms timer, so close is reported once, at
  // 2300.
  f.sheet->key("Escape", false, 2100);  // ignored
  f.sheet->tick(2299);
  EXPECT_EQ(f.closes, 0);
  EXPECT_DOUBLE_EQ(f.sheet->offset(2300), f.sheet->sheet().height);
  f.sheet->tick(2300);
  f.sheet->tick(2400);
  EXPECT_EQ(f.closes, 1);
}

TEST(SheetClosing, ReducedMotionReportsCloseOnTheNextTick) {
  SheetFixture f(Motion::reduced);
  f.sheet->requestClose(2000);
  EXPECT_EQ(f.closes, 0) << "never from inside the request";
  // Even under reduced motion, the close reaches the callback only through tick.
  f.sheet->tick(2000);
  EXPECT_EQ(f.closes, 1);
}

TEST(SheetClosing, BackdropClosesOnlyAfterTheGuard) {
  struct Case {
    double at;
    bool closes;
  };
  // The sheet opened at 1000, so backdrop presses up to 1320 fall inside the guard and are
  // ignored; 1321 closes.
  for (const Case& c : {Case{1000, false}, Case{1320, false}, Case{1321, true}}) {
    SheetFixture f;
    f.press(PointerPhase::down, {500, 10}, c.at);
    f.press(PointerPhase::up, {500, 10}, c.at);
    EXPECT_EQ(f.sheet->leaving(), c.closes) << c.at;
  }
  SheetFixture f;
  f.press(PointerPhase::down, {500, 590}, 5000);  // on the sheet, not the backdrop
  f.press(PointerPhase::up, {500, 590}, 5000);
  EXPECT_FALSE(f.sheet->leaving());
}

TEST(SheetClosing, DraggingTheGripMoreThan80PixelsCloses) {
  struct Case {
    double pull;
    bool closes;
  };
  for (const Case& c : {Case{80, false}, Case{81, true}}) {
    SheetFixture f;
    const Point grip = f.sheet->grip().centre();
    f.press(PointerPhase::down, grip, 2000);
    // A drag upward is clamped to offset 0, while a drag downward follows the pointer one to one.
    f.press(PointerPhase::move, {grip.x, grip.y - 30}, 2010);
    EXPECT_DOUBLE_EQ(f.sheet->offset(2010), 0) << "never pulled up";
    f.press(PointerPhase::move, {grip.x, grip.y + c.pull}, 2020);
    EXPECT_DOUBLE_EQ(f.sheet->offset(2020), c.pull);
    f.press(PointerPhase::up, {grip.x, grip.y + c.pull}, 2030);
    EXPECT_EQ(f.sheet->leaving(), c.closes) << c.pull;
    if (!c.closes) {
      // Let go at 80, not past the limit, the sheet springs back from 80 to 0 over 300 ms.
      EXPECT_DOUBLE_EQ(f.sheet->offset(2030), 80) << "springs back from where it was let go";
      EXPECT_DOUBLE_EQ(f.sheet->offset(2330), 0);
    }
  }
}

TEST(SheetControls, CloseButtonAndContentTakePressesAndTabCycles) {
  SheetFixture f;
  const Rect sheet = f.sheet->sheet();
  // 6 px of margin plus half of a 44 px button puts this point at the close button's centre.
  const Point close{sheet.right() - 6 - 22, sheet.y + 6 + 22};
  f.press(PointerPhase::down, close, 2000);
  f.press(PointerPhase::up, close, 2000);
  EXPECT_TRUE(f.sheet->leaving());

  SheetFixture g;
  const Point lamp = g.toggle->bounds().centre();
  g.press(PointerPhase::down, lamp, 2000);
  g.press(PointerPhase::up, lamp, 2000);
  EXPECT_EQ(g.toggles, 1);
  EXPECT_FALSE(g.sheet->leaving());

  // Tab: close button, desk lamp, floor lamp, then round again; Shift+Tab from the sheet: the last.
  SheetFixture k;
  k.sheet->key("Tab", false, 2100);
  // The close button is told apart from the toggles by its 44 px width.
  EXPECT_EQ(k.sheet->controls().focused()->bounds().width, 44);
  k.sheet->key("Tab", false, 2100);
  EXPECT_EQ(k.sheet->controls().focused(), k.toggle);
  k.sheet->key(" ", false, 2100);
  EXPECT_EQ(k.toggles, 1);
  k.sheet->key("Tab", false, 2100);
  k.sheet->key("Tab", false, 2100);
  EXPECT_EQ(k.sheet->controls().focused()->bounds().width, 44);
  SheetFixture h;
  // Shift+Tab with nothing focused goes to the last control.
  h.sheet->key("Tab", true, 2100);
  EXPECT_NE(h.sheet->controls().focused(), nullptr);
  EXPECT_NE(h.sheet->controls().focused(), h.toggle) << "the last control, the floor lamp";
}

}  // namespace
}  // namespace nook::ui
