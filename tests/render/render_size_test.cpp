// Fitting the picture to its container, and finding an object's most central mask pixel.
#include "render/render_size.h"

#include <gtest/gtest.h>

#include "render/locate_mask.h"

namespace nook::render {
namespace {

TEST(RenderSize, OneSideStaysAtTheDesignSize) {
  struct Case {
    double width, height;
    int w, h;
  };
  const Case cases[] = {
      {1000, 600, 240, 144},  // wide: height at the design size
      {400, 900, 160, 224},   // tall: used height limited to 1.4 x 400 = 560
      {160, 144, 160, 144},  {320, 288, 160, 144}, {40000, 300, 2048, 144},  // very wide: width limited
  };
  for (const Case& c : cases) {
    const auto fit = fitRenderSize(c.width, c.height, 160, 144);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->width, c.w) << c.width << "x" << c.height;
    EXPECT_EQ(fit->height, c.h) << c.width << "x" << c.height;
  }
  const auto wide = fitRenderSize(40000, 300, 160, 144);
  EXPECT_DOUBLE_EQ(wide->shownWidth, 40000);  // still stretched over the whole container
  EXPECT_DOUBLE_EQ(fitRenderSize(400, 900, 160, 144)->shownHeight, 560);
}

TEST(RenderSize, AContainerWithoutAreaChangesNothing) {
  EXPECT_FALSE(fitRenderSize(0, 600, 160, 144));
  EXPECT_FALSE(fitRenderSize(600, 0, 160, 144));
}

TEST(LocateMask, TheLargestCrossWinsAndTiesGoToReadingOrder) {
  // A plus sign of arm 1 centred at (2, 1) and a lone pixel before it in reading order.
  const std::vector<std::uint8_t> mask = {
      1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0,
  };
  const auto best = largestCross(mask, 5, 3);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->x, 2);
  EXPECT_EQ(best->row, 1);
  EXPECT_EQ(best->arm, 1);
  const std::vector<std::uint8_t> flat = {0, 1, 1, 0};
  EXPECT_EQ(largestCross(flat, 4, 1)->x, 1);
  EXPECT_FALSE(largestCross(std::vector<std::uint8_t>(4, 0), 2, 2));
}

}  // namespace
}  // namespace nook::render
