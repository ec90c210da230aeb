/*
 * Checks the numeric helpers: smoothDamp's approach to a target, angle wrapping, half-up rounding,
 * and parsing and mixing of six-digit hex colours.
 */
#include <gtest/gtest.h>

#include "core/colour.h"
#include "core/numbers.h"
#include "core/smooth_damp.h"

namespace nook {

// Six hundred steps of 1/60 s (ten seconds) with a 0.3 s smoothing time, starting from rest, must
// never pass 10 and must end within 1e-6 of it.
TEST(SmoothDamp, ApproachesTargetWithoutOvershootFromRest) {
  double x = 0, v = 0;
  for (int i = 0; i < 600; ++i) {
    const Damped d = smoothDamp(x, 10, v, 0.3, 1.0 / 60);
    EXPECT_LE(d.value, 10.0 + 1e-9);
    x = d.value;
    v = d.velocity;
  }
  EXPECT_NEAR(x, 10, 1e-6);
}

TEST(SmoothDamp, ZeroStepChangesNothing) {
  const Damped d = smoothDamp(3, 10, 2, 0.5, 0);
  EXPECT_DOUBLE_EQ(d.value, 3);
  EXPECT_DOUBLE_EQ(d.velocity, 2);
}

TEST(Wrap, BringsAnglesIntoHalfOpenRange) {
  struct Case {
    double in, out;
  };
  for (const Case& c :
       {Case{0, 0}, Case{pi, -pi}, Case{-pi, -pi}, Case{3 * pi, -pi}, Case{tau + 1, 1}, Case{-tau - 1, -1}}) {
    EXPECT_NEAR(wrap(c.in), c.out, 1e-12) << c.in;
  }
}

TEST(RoundHalfUp, RoundsHalvesTowardsPlusInfinity) {
  EXPECT_EQ(roundHalfUp(0.5), 1);
  EXPECT_EQ(roundHalfUp(-0.5), 0);
  EXPECT_EQ(roundHalfUp(1.4999), 1);
}

TEST(MixHex, MixesPerChannelWithHalvesUpAndLowerCase) {
  // 255 × 0.5 = 127.5 rounds up to 128, which is "80"; output digits are lower case even when the
  // input is upper case.
  EXPECT_EQ(mixHex("#000000", "#FFFFFF", 0.5), "#808080");
  EXPECT_EQ(mixHex("#102030", "#102030", 0.7), "#102030");
  // A factor above 1 gives exactly the second colour, whichever direction the mix runs.
  EXPECT_EQ(mixHex("#000000", "#ffffff", 2), "#ffffff");
  EXPECT_EQ(mixHex("#ffffff", "#000000", 2), "#000000");
}

TEST(ParseHex, AcceptsOnlySixDigitForms) {
  EXPECT_TRUE(parseHex("#EFEBE3"));
  EXPECT_FALSE(parseHex("#121"));
  EXPECT_FALSE(parseHex("#12121400"));
  EXPECT_FALSE(parseHex("#12121g"));
}

}  // namespace nook
