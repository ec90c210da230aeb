/*
 * Checks the shared text shaper, wrapping and font fallback, then the glyph atlas's ink and the
 * rounded-rectangle, shadow and rectangle geometry helpers. Text checks compare measured widths
 * with each other rather than with fixed pixel values, except for loose bounds. Fallback checks
 * use face indices, where 0 and 1 are the main face's regular and semibold cuts and higher indices
 * are fallback faces. The geometry cases use small rectangles whose expected distances and
 * coverages can be worked out by hand.
 */
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "ui/glyph_atlas.h"
#include "ui/rounded_rect.h"
#include "ui/text_shaper.h"
#include "ui_test_support.h"

namespace nook::ui {
namespace {

using testing::shaper;

TEST(TextMeasure, ScalesWithSizeAndGrowsWithText) {
  const double w16 = shaper().measure("Try again", {16});
  EXPECT_GT(w16, 40);
  EXPECT_LT(w16, 120);
  // Width grows linearly with size, so 32 px gives exactly twice the 16 px width.
  EXPECT_NEAR(shaper().measure("Try again", {32}), 2 * w16, 1e-6);
  EXPECT_GT(shaper().measure("Try again!", {16}), w16);
  EXPECT_DOUBLE_EQ(shaper().measure("", {16}), 0);
  EXPECT_GT(shaper().measure("Try again", {16, FontWeight::semibold}), w16) << "semibold is wider";
}

TEST(TextMeasure, TabularDigitsAreEquallyWide) {
  const TextStyle tabular{18, FontWeight::regular, true};
  const double ones = shaper().measure("11:11", tabular);
  // With tabular digits every digit has the same advance, so any five-character time measures like
  // "11:11".
  for (const char* text : {"07:05", "88:88", "12:34"}) EXPECT_NEAR(shaper().measure(text, tabular), ones, 1e-9) << text;
}

TEST(TextMeasure, LineHasAscentDescentAndHeight) {
  const ShapedText line = shaper().shape("Hg", {20});
  EXPECT_EQ(line.glyphs.size(), 2u);
  EXPECT_GT(line.ascent, 10);
  EXPECT_GT(line.descent, 2);
  EXPECT_GE(line.lineHeight, line.ascent + line.descent);
  EXPECT_DOUBLE_EQ(shaper().lineHeight({20}), line.lineHeight);
  EXPECT_DOUBLE_EQ(line.glyphs[0].x, 0);
  EXPECT_GT(line.glyphs[1].x, 0);
}

TEST(TextWrap, BreaksAtSpacesWithinTheWidth) {
  const TextStyle style{16};
  // The limit is one pixel past "The game could", so the next word cannot join that line.
  const double limit = shaper().measure("The game could", style) + 1;
  const auto lines = shaper().wrap("The game could not start.", style, limit);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "The game could");
  EXPECT_EQ(lines[1], "not start.");
  // A word wider than the limit is kept whole on its own line.
  EXPECT_EQ(shaper().wrap("Unbreakable", style, 5), std::vector<std::string>{"Unbreakable"});
  EXPECT_EQ(shaper().wrap("", style, 100), std::vector<std::string>{""});
  // Runs of spaces collapse to one, and leading and trailing spaces are dropped.
  EXPECT_EQ(shaper().wrap("  two   spaces ", style, 1000), std::vector<std::string>{"two spaces"});
}

TEST(TextWrap, BreaksBetweenJapaneseCharactersAndKeepsPunctuationOn) {
  const TextStyle style{16};
  // No spaces: the lines break between characters, and the full stop never starts a line.
  const std::string tip = "床をクリックすると、そこまで歩きます。";
  const double limit = shaper().measure("床をクリックすると", style) + 1;
  const auto lines = shaper().wrap(tip, style, limit);
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(shaper().measure(line, style), limit) << line;
    // rfind(x, 0) returns 0 only when the line starts with x.
    EXPECT_NE(line.rfind("。", 0), 0u) << "a line starts with the full stop";
    EXPECT_NE(line.rfind("、", 0), 0u) << "a line starts with the comma";
    joined += line;
  }
  EXPECT_EQ(joined, tip) << "nothing is lost or added between Japanese characters";

  // A space before a colon is no place to break.
  const double upToColon = shaper().measure("NookHush :", style);
  // The break falls after the colon, not at the space before it.
  EXPECT_EQ(shaper().wrap("NookHush : une petite", style, upToColon + 1)[0], "NookHush :");
}

// Japanese has no glyphs in the Latin sans-serif face; fontconfig's fallback draws it.
TEST(TextFallback, CharactersTheFaceLacksComeFromAnotherFace) {
  const ShapedText latin = shaper().shape("Lights", {16});
  for (const ShapedGlyph& glyph : latin.glyphs) EXPECT_EQ(glyph.face, 0) << "Latin text stays in the main face";

  const ShapedText mixed = shaper().shape("NookHushを評価", {16});
  // Eight Latin glyphs plus three Japanese ones, one glyph per character.
  ASSERT_EQ(mixed.glyphs.size(), 11u);
  for (std::size_t i = 0; i < mixed.glyphs.size(); ++i) {
    EXPECT_NE(mixed.glyphs[i].glyph, 0u) << "glyph " << i << " is the missing-glyph box";
    if (i < 8)
      EXPECT_EQ(mixed.glyphs[i].face, 0) << i;
    else
      EXPECT_GT(mixed.glyphs[i].face, 1) << i << " should come from a fallback face";
  }
  for (std::size_t i = 1; i < mixed.glyphs.size(); ++i) EXPECT_GT(mixed.glyphs[i].x, mixed.glyphs[i - 1].x) << i;
  // Mixed text is as wide as its Latin and Japanese parts measured separately.
  EXPECT_NEAR(mixed.width, shaper().measure("NookHush", {16}) + shaper().measure("を評価", {16}), 1e-6);
  // The line keeps the main face's metrics, so a Japanese label sits where a Latin one would.
  EXPECT_DOUBLE_EQ(mixed.lineHeight, latin.lineHeight);

  const ShapedText semibold = shaper().shape("照明", {16, FontWeight::semibold});
  for (const ShapedGlyph& glyph : semibold.glyphs) EXPECT_NE(glyph.glyph, 0u);
}

// The ink of one glyph as the atlas rasterises it at 32 device pixels.
int inkOf(GlyphAtlas& atlas, const ShapedGlyph& glyph) {
  // A glyph the atlas cannot place counts as no ink.
  const std::optional<GlyphSlot> slot = atlas.glyph(glyph.face, glyph.glyph, 32);
  if (!slot) return 0;
  int ink = 0;
  for (int y = 0; y < slot->height; ++y)
    for (int x = 0; x < slot->width; ++x) ink += atlas.bitmap()[(slot->y + y) * GlyphAtlas::side + slot->x + x];
  return ink;
}

// Semibold headings stay heavier than body text in Japanese too, whether the fallback has a
// heavier cut or is thickened.
TEST(TextFallback, SemiboldFallbackTextIsHeavier) {
  GlyphAtlas atlas(shaper());
  const ShapedText regular = shaper().shape("設", {16});
  const ShapedText semibold = shaper().shape("設", {16, FontWeight::semibold});
  ASSERT_EQ(regular.glyphs.size(), 1u);
  ASSERT_EQ(semibold.glyphs.size(), 1u);
  EXPECT_FALSE(shaper().emboldened(regular.glyphs[0].face));
  // Semibold must carry over 10% more ink. For example, 1000 for the regular glyph needs more than
  // 1100, using integer arithmetic.
  EXPECT_GT(inkOf(atlas, semibold.glyphs[0]), inkOf(atlas, regular.glyphs[0]) * 11 / 10);
  EXPECT_FALSE(shaper().emboldened(0));
  EXPECT_FALSE(shaper().emboldened(1)) << "the main semibold face is a real cut";
}

TEST(RoundedRect, RadiusIsClampedToHalfTheShorterSide) {
  // The shorter side is 44, so the radius is capped at 22. 8 is kept as it is, and a negative
  // radius becomes 0.
  EXPECT_DOUBLE_EQ(clampedRadius({0, 0, 56, 44}, 999), 22);
  EXPECT_DOUBLE_EQ(clampedRadius({0, 0, 56, 44}, 8), 8);
  EXPECT_DOUBLE_EQ(clampedRadius({0, 0, 56, 44}, -3), 0);
}

TEST(RoundedRect, DistanceAndContainment) {
  const Rect r{10, 10, 100, 40};
  // The rect spans x 10–110 and y 10–50. (60, 30) is 20 from the top and bottom edges, so its
  // distance is −20. (60, 5) lies 5 above the top, and (115, 30) lies 5 right of the right edge.
  EXPECT_DOUBLE_EQ(roundedRectDistance(r, 8, {60, 30}), -20);
  EXPECT_DOUBLE_EQ(roundedRectDistance(r, 8, {60, 5}), 5);
  EXPECT_DOUBLE_EQ(roundedRectDistance(r, 8, {115, 30}), 5);
  // The corner arc: its centre is at (18, 18), radius 8.
  EXPECT_NEAR(roundedRectDistance(r, 8, {10, 10}), std::hypot(8, 8) - 8, 1e-12);
  struct Case {
    Point p;
    bool inside;
  };
  // (11, 11) lies 9.9 from the arc centre, outside the radius of 8. (13, 13) lies about 7.07 from
  // it, inside. (110, 30) is outside because the right edge is open.
  for (const Case& c : {Case{{60, 30}, true}, Case{{11, 11}, false}, Case{{13, 13}, true}, Case{{10, 30}, true},
                        Case{{110, 30}, false}, Case{{9.9, 30}, false}, Case{{60, 49.9}, true}}) {
    EXPECT_EQ(roundedRectContains(r, 8, c.p), c.inside) << c.p.x << "," << c.p.y;
  }
  // A pill's ends are half circles.
  const Rect pill{0, 0, 44, 25.2};
  // The huge radius is clamped to 12.6, half the height. (1, 1) falls outside the round end, while
  // (1, 12.6) lies on the centre line, inside.
  EXPECT_FALSE(roundedRectContains(pill, 1e9, {1, 1}));
  EXPECT_TRUE(roundedRectContains(pill, 1e9, {1, 12.6}));
}

TEST(RoundedRect, ShadowReachAndFalloff) {
  const Rect r{0, 0, 100, 50};
  const Shadow s{0, -8, 20, Colour::hex(0, 0x8c / 255.0f)};
  const Rect bounds = shadowBounds(r, s);
  // Blur 20 reaches 30 on each side. The y edge also moves by the −8 offset: −30 − 8 = −38. Width
  // is 100 + 60 = 160.
  EXPECT_DOUBLE_EQ(bounds.x, -30);
  EXPECT_DOUBLE_EQ(bounds.y, -38);
  EXPECT_DOUBLE_EQ(bounds.width, 160);
  // The shadow rect spans y −8 to 42, so y 17 is 25 from its nearest edge. The message calls that
  // 2.5 sigma.
  EXPECT_GT(shadowCoverage(r, 0, s, {50, 17}), 0.99) << "2.5 sigma inside";
  // At x = 0 the point lies on the shadow rect's left edge, so half of the blur covers it.
  EXPECT_NEAR(shadowCoverage(r, 0, s, {0, 17}), 0.5, 1e-12) << "half at the edge";
  EXPECT_LT(shadowCoverage(r, 0, s, {bounds.x, 17}), 0.002);
}

TEST(Geometry, RectanglesAreHalfOpenAndIntersect) {
  const Rect a{0, 0, 10, 10};
  EXPECT_TRUE(a.contains({0, 0}));
  // The right edge is open, so x = 10 falls outside a rect starting at 0 with width 10.
  EXPECT_FALSE(a.contains({10, 5}));
  // The overlap of 0–10 and 5–15 is 5–10, giving x 5 and width 5.
  const Rect i = intersect(a, {5, 5, 10, 10});
  EXPECT_DOUBLE_EQ(i.x, 5);
  EXPECT_DOUBLE_EQ(i.width, 5);
  EXPECT_TRUE(intersect(a, {20, 20, 5, 5}).empty());
}

}  // namespace
}  // namespace nook::ui
