/*
 * Checks how the window is shared out between stage, picture, edge, bar and card, given a window
 * size, a landscape flag and a card height. In portrait the picture is centred in the stage, with
 * the edge, bar and card stacked below it at fixed gaps. In landscape the picture fills the
 * window, there is no edge or card, and the bar floats inside a padding.
 */
#include "interface/screen_layout.h"

#include <gtest/gtest.h>

namespace nook {
namespace {

TEST(ScreenLayout, PortraitPutsTheBarAndCardRightUnderThePicture) {
  ScreenLayout layout = screenLayout({{400, 1000}, false, 120});
  // The picture is at most 1.4 times as tall as wide and centred in the stage.
  EXPECT_DOUBLE_EQ(layout.canvas.width, 400);
  // The height is capped at 1.4 times the width, so a width of 400 gives a height of 560, well
  // inside the 1000-high window.
  EXPECT_DOUBLE_EQ(layout.canvas.height, 560);
  EXPECT_DOUBLE_EQ(layout.canvas.y, (layout.stage.height - 560) / 2);
  EXPECT_DOUBLE_EQ(layout.edge.y, layout.canvas.bottom());
  EXPECT_DOUBLE_EQ(layout.bar.y, layout.edge.bottom() + barGap);
  EXPECT_DOUBLE_EQ(layout.card.y, layout.bar.bottom() + cardGap);
  EXPECT_DOUBLE_EQ(layout.card.height, 120);
  // The free height is shared above the picture and below the card.
  EXPECT_NEAR(layout.canvas.y, 1000 - layout.card.bottom() - cardGap, 1e-9);
}

TEST(ScreenLayout, PortraitWithoutACardGivesTheStageMoreRoom) {
  ScreenLayout withCard = screenLayout({{500, 800}, false, 120});
  ScreenLayout without = screenLayout({{500, 800}, false, 0});
  EXPECT_TRUE(without.card.empty());
  EXPECT_GT(without.stage.height, withCard.stage.height);
  EXPECT_LE(withCard.card.bottom() + cardGap, 800 + 1e-9);
}

TEST(ScreenLayout, LandscapeFillsTheWindowAndFloatsTheBar) {
  ScreenLayout layout = screenLayout({{1600, 900}, true, 120});
  EXPECT_DOUBLE_EQ(layout.canvas.width, 1600);
  EXPECT_DOUBLE_EQ(layout.canvas.height, 900);
  EXPECT_TRUE(layout.edge.empty());
  EXPECT_TRUE(layout.card.empty());
  EXPECT_DOUBLE_EQ(layout.bar.bottom(), 900 - floatingBarPadding);
  EXPECT_DOUBLE_EQ(layout.bar.x, floatingBarPadding);
  EXPECT_DOUBLE_EQ(layout.bar.right(), 1600 - floatingBarPadding);
}

// A 10 by 5 window with a 200-high card leaves far less room than the parts ask for, so every size
// must stop at zero instead of going negative.
TEST(ScreenLayout, TinyWindowsNeverGiveNegativeSizes) {
  for (bool landscape : {false, true}) {
    ScreenLayout layout = screenLayout({{10, 5}, landscape, 200});
    EXPECT_GE(layout.stage.height, 0);
    EXPECT_GE(layout.canvas.height, 0);
    EXPECT_GE(layout.bar.width, 0);
  }
}

}  // namespace
}  // namespace nook
