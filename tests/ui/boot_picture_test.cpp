/*
 * Tests the 42 by 30 boot picture. drawBootPicture paints a BootPictureFrame into an image, and
 * bootPictureFrame picks that frame from a time in milliseconds and a motion setting. The pixel
 * tests draw hand-made frames, and the timing tests read only frame fields, so drawing and timing
 * are checked apart. A default frame is the first pose, the one reduced motion holds.
 */
#include "ui/boot_picture.h"

#include <gtest/gtest.h>

#include "ui/boot_colours.h"

namespace nook::ui {
namespace {

// Probes one known pixel of each fixed feature in the default frame; the message names the feature
// whose colour is off.
TEST(BootPicture, FixedFeaturesHaveTheirColours) {
  const RgbaImage image = drawBootPicture({});
  ASSERT_EQ(image.width, 42);
  ASSERT_EQ(image.height, 30);
  struct Case {
    int x, y;
    std::uint32_t colour;
    const char* what;
  };
  for (const Case& c :
       {Case{0, 0, boot::wall, "wall"}, Case{1, 0, boot::wallStripe, "wall stripe"}, Case{20, 4, boot::brass, "rail"},
        Case{20, 6, boot::frame, "window frame"}, Case{26, 9, boot::moon, "moon"},
        Case{24, 10, boot::moonShade, "moon shade"}, Case{20, 7, boot::sky1, "top of the sky"},
        Case{7, 10, boot::curtain, "curtain"}, Case{8, 10, boot::curtainFold, "curtain fold"},
        Case{20, 24, boot::woodHighlight, "sill top"}, Case{20, 25, boot::wood, "sill"}, Case{20, 20, boot::cat, "cat"},
        Case{24, 20, boot::catDark, "cat shade"}, Case{14, 20, boot::roof, "roofline"}}) {
    EXPECT_EQ(image.at(c.x, c.y), rgba8(c.colour)) << c.what;
  }
}

TEST(BootPicture, StarsTwinkleInThreeGroupsOfSteps) {
  // Each group steps bright, faint, half every 0.8 s; group k runs 0.8 s * k ahead.
  struct Case {
    double ms;
    std::array<int, 3> steps;
  };
  // Worked cases: at 1700 ms the step index is 1700 / 800 = 2, so group 0 is on step 2. At 2400 ms
  // the three steps have wrapped to the start. At 10400 ms the index is 13, and 13 mod 3 = 1.
  for (const Case& c : {Case{0, {0, 1, 2}}, Case{799, {0, 1, 2}}, Case{800, {1, 2, 0}}, Case{1700, {2, 0, 1}},
                        Case{2400, {0, 1, 2}}, Case{10400, {1, 2, 0}}}) {
    EXPECT_EQ(bootPictureFrame(c.ms, Motion::full).starStep, c.steps) << c.ms;
  }
}

TEST(BootPicture, StarPixelsFollowTheirGroupsStep) {
  BootPictureFrame frame;
  frame.starStep = {0, 1, 2};
  const RgbaImage image = drawBootPicture(frame);
  // A frame with every group on step 1 is used as the reference, so a group 2 star can be compared
  // with the same star on step 1.
  const RgbaImage sky = [] {
    BootPictureFrame faint;
    faint.starStep = {1, 1, 1};
    return drawBootPicture(faint);
  }();
  for (const BootStar& star : bootStars()) {
    const Rgba8 pixel = image.at(star.x, star.y);
    if (star.group == 0) {
      EXPECT_EQ(pixel, rgba8(boot::star)) << star.x << "," << star.y;
    } else {
      // A faint or half star is a mix of star and sky: darker than a bright star.
      EXPECT_LT(pixel[0], rgba8(boot::star)[0]);
    }
    if (star.group == 2) {
      EXPECT_GT(pixel[0], sky.at(star.x, star.y)[0]) << "half is brighter than faint";
    }
  }
  // Every star is in group 0, 1 or 2; there are seven in all, and no group is empty.
  int perGroup[3] = {0, 0, 0};
  for (const BootStar& star : bootStars()) ++perGroup[star.group];
  EXPECT_EQ(perGroup[0] + perGroup[1] + perGroup[2], 7);
  for (int n : perGroup) EXPECT_GT(n, 0);
}

TEST(BootPicture, TailSwapsEveryNineTenthsOfASecond) {
  // The shape is floor(ms / 900) mod 2. For example, 2700 ms gives 3, which means shape 1.
  for (const auto& [ms, shape] : {std::pair{0.0, 0}, {899.0, 0}, {900.0, 1}, {1799.0, 1}, {1800.0, 0}, {2700.0, 1}}) {
    EXPECT_EQ(bootPictureFrame(ms, Motion::full).tail, shape) << ms;
  }
  BootPictureFrame second;
  second.tail = 1;
  const RgbaImage first = drawBootPicture({});
  const RgbaImage other = drawBootPicture(second);
  // The last pixel of each tail shape is its tip. The two tips lie apart, so each shows dark only
  // in its own shape.
  const ArtPixel tip0 = bootTail(0).back();
  const ArtPixel tip1 = bootTail(1).back();
  EXPECT_EQ(first.at(tip0.x, tip0.y), rgba8(boot::catDark));
  EXPECT_NE(other.at(tip0.x, tip0.y), rgba8(boot::catDark)) << "shape 0 is gone while shape 1 shows";
  EXPECT_NE(other.at(tip0.x, tip0.y), rgba8(boot::cat));
  EXPECT_EQ(other.at(tip1.x, tip1.y), rgba8(boot::catDark));
  EXPECT_NE(first.at(tip1.x, tip1.y), rgba8(boot::catDark));
}

TEST(BootPicture, LitWindowFlickersLateInItsFiveSecondCycle) {
  // In each 5000 ms cycle the window stays lit past 3899 ms, is dark at 3950, and then switches
  // every 250 ms. 8950 ms is 3950 ms into the second cycle, so it is dark.
  for (const auto& [ms, lit] : {std::pair{0.0, true},
                                {3899.0, true},
                                {3950.0, false},
                                {4200.0, true},
                                {4450.0, false},
                                {4700.0, true},
                                {8950.0, false}}) {
    EXPECT_EQ(bootPictureFrame(ms, Motion::full).windowLit, lit) << ms;
  }
  BootPictureFrame dark;
  dark.windowLit = false;
  const ArtPixel window = bootLitWindow()[0];
  EXPECT_EQ(drawBootPicture({}).at(window.x, window.y), rgba8(boot::lit));
  EXPECT_NE(drawBootPicture(dark).at(window.x, window.y), rgba8(boot::lit));
}

// Every time gives the default frame here, including times at which full motion changes the stars,
// tail or window.
TEST(BootPicture, ReducedMotionHoldsTheFirstPose) {
  for (double ms : {0.0, 950.0, 1700.0, 4000.0}) {
    EXPECT_EQ(bootPictureFrame(ms, Motion::reduced), BootPictureFrame{}) << ms;
  }
}

}  // namespace
}  // namespace nook::ui
