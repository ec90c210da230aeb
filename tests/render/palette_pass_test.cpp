// The palette pass on headless GL: G-buffer texels given exactly (a float texture), a colour
// table whose entries spell their own index and level, and the picture read back.
#include "render/palette_pass.h"

#include <array>

#include <gtest/gtest.h>

#include "render/gl_objects.h"
#include "tests/render/headless_gl.h"

namespace nook::render {
namespace {

constexpr int pictureSide = 8;  // the picture drawn: two Bayer tiles across
// The colour table has five bases. Deep shadow and fog are two of its indices.
constexpr int bases = 5;
constexpr int deepIndex = 3;
constexpr int fogIndex = 4;

// The base index and shade level that a pixel's colour spells out.
struct Shown {
  int index = 0;
  int level = 0;
};

using Picture = std::array<std::array<Shown, pictureSide>, pictureSide>;  // [row from the top][column]

class PalettePassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NOOK_NEED_GL();
    pass_ = std::make_unique<PalettePass>();
    ColourTable table;
    table.bases = bases;
    // Four levels of five bases at four bytes each. An entry sits at (level × bases + index) × 4.
    // Red is index × 50 and green is level × 60, so both decode by division and stay within a byte
    // (200 and 180).
    table.rgba.resize(bases * 4 * 4);
    for (int level = 0; level < 4; ++level)
      for (int i = 0; i < bases; ++i) {
        std::uint8_t* t = table.rgba.data() + (level * bases + i) * 4;
        t[0] = std::uint8_t(i * 50);
        t[1] = std::uint8_t(level * 60);
        t[2] = 7;
        t[3] = 255;
      }
    pass_->setColourTable(table);
    pass_->settings.deep = deepIndex;
    pass_->settings.fogIndex = fogIndex;
    target_ = makeColourTarget(pictureSide, pictureSide);
  }

  // Every pixel gets the same G-buffer texel (index / 255, light / 4, blob, depth).
  Picture draw(float index, float light, float blob = 1, float depth = 0) {
    std::vector<float> texels(pictureSide * pictureSide * 4);
    for (int i = 0; i < pictureSide * pictureSide; ++i) {
      texels[i * 4 + 0] = index / 255;
      texels[i * 4 + 1] = light / 4;
      texels[i * 4 + 2] = blob;
      texels[i * 4 + 3] = depth;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    Texture gbuffer(id);
    glBindTexture(GL_TEXTURE_2D, id);
    // A float texture with nearest filtering hands every texel to the shader exactly, with no
    // blending between texels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, pictureSide, pictureSide, 0, GL_RGBA, GL_FLOAT, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer.id());
    pass_->draw(id, pictureSide, pictureSide);
    std::vector<std::uint8_t> rgba(pictureSide * pictureSide * 4);
    glReadPixels(0, 0, pictureSide, pictureSide, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Picture picture;
    for (int y = 0; y < pictureSide; ++y)
      for (int x = 0; x < pictureSide; ++x) {
        // glReadPixels returns rows bottom first, so rows are flipped to make picture[0] the top
        // row, matching the Bayer table.
        const std::uint8_t* p = &rgba[(std::size_t(pictureSide - 1 - y) * pictureSide + x) * 4];
        // Integer division undoes the table's spelling: red / 50 is the index and green / 60 is
        // the level.
        picture[y][x] = {p[0] / 50, p[1] / 60};
      }
    return picture;
  }

  static int count(const Picture& picture, bool (*test)(const Shown&)) {
    int n = 0;
    for (const auto& row : picture)
      for (const Shown& s : row) n += test(s) ? 1 : 0;
    return n;
  }

  std::unique_ptr<PalettePass> pass_;
  ColourTarget target_;
};

// Bayer thresholds, counted from the top row of the picture.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

TEST_F(PalettePassTest, HalfWayBetweenShadesFollowsTheBayerMatrixFromTheTop) {
  // Level 1.5 gives e = 0.5: exactly the pixels with threshold below 8 take the brighter shade.
  const Picture picture = draw(1, 1.5);
  for (int y = 0; y < pictureSide; ++y)
    for (int x = 0; x < pictureSide; ++x)
      EXPECT_EQ(picture[y][x].level, bayer[y % 4][x % 4] < 8 ? 2 : 1) << "at " << x << ", " << y;
  EXPECT_EQ(picture[0][0].level, 2);  // threshold 0
  EXPECT_EQ(picture[0][1].level, 1);  // threshold 8
  EXPECT_EQ(picture[1][0].level, 1);  // threshold 12
}

TEST_F(PalettePassTest, OutsideTheNarrowBandTheShadeIsSolid) {
  const auto level1 = [](const Shown& s) { return s.level == 1; };
  const auto level2 = [](const Shown& s) { return s.level == 2; };
  // 0.03 either side of 1.5 already falls outside the dithered band, so the shade is solid.
  EXPECT_EQ(count(draw(1, 1.47f), level1), pictureSide * pictureSide);
  EXPECT_EQ(count(draw(1, 1.53f), level2), pictureSide * pictureSide);
  const int brighter = count(draw(1, 1.51f), level2);
  EXPECT_GT(brighter, pictureSide * pictureSide / 2);
  // Just above the middle, more than half the pixels take the brighter shade, but not all.
  EXPECT_LT(brighter, pictureSide * pictureSide);
  // Light 5 lies beyond the table's four levels and shows the top level, 3, everywhere.
  EXPECT_EQ(count(draw(1, 5), [](const Shown& s) { return s.level == 3; }), pictureSide * pictureSide);
}

TEST_F(PalettePassTest, DeepShadowTakesTheGapColourInDarkness) {
  const auto deep = [](const Shown& s) { return s.index == deepIndex; };
  // At light 0 every pixel takes the deep index.
  EXPECT_EQ(count(draw(1, 0), deep), pictureSide * pictureSide);
  // Near 0.35 the deep share is 0.5: half of every 4 by 4 block.
  EXPECT_EQ(count(draw(1, 0.35f), deep), pictureSide * pictureSide / 2);
  EXPECT_EQ(count(draw(1, 0.6f), deep), 0);
  // With the threshold lowered to 0.1, light 0.1 no longer reaches deep shadow.
  pass_->settings.deepBelow = 0.1f;  // a dark night
  EXPECT_EQ(count(draw(1, 0.1f), deep), 0);
}

TEST_F(PalettePassTest, FogCoversFarSurfacesOnly) {
  pass_->settings.fog = 1;
  const auto fogged = [](const Shown& s) { return s.index == fogIndex; };
  // Depths are written divided by 5000: depth 50 stays clear and depth 1000 is all fog.
  EXPECT_EQ(count(draw(1, 2, 1, 50.0f / 5000), fogged), 0);
  EXPECT_EQ(count(draw(1, 2, 1, 1000.0f / 5000), fogged), pictureSide * pictureSide);
  const Picture far = draw(1, 2, 1, 1);
  // Fog replaces the index but keeps the level that light 2 gives.
  EXPECT_EQ(far[0][0].level, 2) << "fog keeps the shade level";
  pass_->settings.fog = 0;
  EXPECT_EQ(count(draw(1, 2, 1, 1), fogged), 0);
}

TEST_F(PalettePassTest, ContactShadowDarkensByOneShade) {
  const auto level1 = [](const Shown& s) { return s.level == 1; };
  // With the default soft of 1, blob 0.2 drops every pixel from level 2 to level 1.
  EXPECT_EQ(count(draw(1, 2, 0.2f), level1), pictureSide * pictureSide);  // solid inside with soft 1
  pass_->settings.soft = 0.5f;
  const int darkened = count(draw(1, 2, 0.75f), level1);  // (1 - 0.75) / 0.5 = 0.5 of the pattern
  EXPECT_EQ(darkened, pictureSide * pictureSide / 2);
  // The one-shade drop also applies from a lower light: light 0.9 with blob 0.2 shows level 0 on
  // every pixel.
  EXPECT_EQ(count(draw(1, 0.9f, 0.2f), [](const Shown& s) { return s.level == 0; }), pictureSide * pictureSide);
}

// Index 200 lies past the five bases and reads the last entry, index 4.
TEST_F(PalettePassTest, IndicesBeyondTheTableReadItsEdge) { EXPECT_EQ(draw(200, 2)[0][0].index, bases - 1); }

}  // namespace
}  // namespace nook::render
