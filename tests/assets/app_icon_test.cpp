// The application icon the build baked for the desktop's icon theme: every size is there, and
// each is its master enlarged by a whole number, so the pixels stay hard squares.
#include <string>

#include <gtest/gtest.h>

#include "baked_assets.h"
#include "content/texture_image.h"

namespace nook {
namespace {

struct IconSize {
  int size;
  int cell;  // pixels per master cell: 16-cell master for 16 and 48, 32-cell for the rest
};

class BakedIcon : public ::testing::TestWithParam<IconSize> {};

TEST_P(BakedIcon, IsItsMasterEnlargedInWholeSquaresWithHardEdges) {
  const auto [size, cell] = GetParam();
  const std::string name = std::to_string(size) + "x" + std::to_string(size);
  const auto path =
      std::filesystem::path(NOOK_BINARY_DIR) / "packaging/icons/hicolor" / name / "apps/me.brindle.nook.png";
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const TextureImage image = decodePng(test::readBytes(path), path.string());
  ASSERT_EQ(image.width, size);
  ASSERT_EQ(image.height, size);

  int mismatches = 0, halfCovered = 0, opaque = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const auto at = [&](int px, int py) { return static_cast<std::size_t>((py * size + px) * 4); };
      const std::size_t here = at(x, y), corner = at(x - x % cell, y - y % cell);
      for (int channel = 0; channel < 4; ++channel)
        if (image.rgba[here + channel] != image.rgba[corner + channel]) ++mismatches;
      const std::uint8_t alpha = image.rgba[here + 3];
      if (alpha != 0 && alpha != 255) ++halfCovered;
      if (alpha == 255) ++opaque;
    }
  }
  EXPECT_EQ(mismatches, 0) << "a cell of " << cell << " pixels is not one colour";
  EXPECT_EQ(halfCovered, 0) << "soft edges";
  // Only the four corner cells are left out of the rounded tile.
  EXPECT_EQ(opaque, size * size - 4 * cell * cell);
}

INSTANTIATE_TEST_SUITE_P(EverySize, BakedIcon,
                         ::testing::Values(IconSize{16, 1}, IconSize{32, 1}, IconSize{48, 3}, IconSize{64, 2},
                                           IconSize{128, 4}, IconSize{256, 8}),
                         [](const auto& info) { return std::to_string(info.param.size); });

}  // namespace
}  // namespace nook
