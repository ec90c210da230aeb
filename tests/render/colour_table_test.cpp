// The colour table: stage colours, derived sky mixes, overrides, outdoor factors, tints and
// the dark-night factor, with halves rounded up; and the palette's colour budget.
#include "render/colour_table.h"

#include <gtest/gtest.h>

#include "content/json_check.h"
#include "core/json.h"
#include "tests/render/fixtures.h"

namespace nook::render {
namespace {

using testing::paletteJson;
using testing::testPalette;

// One row of the table: the base looked up by name, the stage and dark-night factor handed to
// buildColourTable, the level (the texel's column), and the RGB the texel must hold, with alpha
// checked as 255 for every row.
struct Expected {
  const char* base;
  const char* stage;
  double factor;
  int level;
  int r, g, b;
};

TEST(ColourTable, EntriesOfTheShippedStages) {
  const Palette palette = testPalette();
  // Asphalt is emissive in the fixture palette, so its night entry is the same at levels 0 and 3.
  // The fixture's day stage gives colours only to skyTop, skyMid and skyLow, so skyHigh's day
  // entry is not its own base hex.
  const Expected cases[] = {
      {"plaster", "day", 1, 1, 147, 122, 98},
      {"plaster", "day", 1, 3, 199, 161, 120},
      {"plaster", "night", darkNightFactor, 0, 50, 40, 42},
      {"asphalt", "night", 1, 0, 19, 21, 36},
      {"asphalt", "night", 1, 3, 19, 21, 36},
      {"skyHigh", "day", 1, 2, 97, 155, 216},
      {"skyHigh", "night", 1, 0, 23, 34, 72},
  };
  for (const Expected& c : cases) {
    const ColourTable table = buildColourTable(palette, c.stage, {}, c.factor);
    // texel takes a palette index and a level and returns four bytes in RGBA order.
    const std::uint8_t* texel = table.texel(*palette.indexOf(c.base), c.level);
    // Compared as whole arrays so a failing row prints all four channels at once.
    EXPECT_EQ((std::array<int, 4>{texel[0], texel[1], texel[2], texel[3]}), (std::array<int, 4>{c.r, c.g, c.b, 255}))
        << c.base << " at " << c.stage << " level " << c.level;
  }
}

TEST(ColourTable, EmissiveBasesKeepOneColourInEveryLevel) {
  const Palette palette = testPalette();
  const ColourTable table = buildColourTable(palette, "day", {}, 1);
  const int glass = *palette.indexOf("litWindow");
  // 0xe8 is litWindow's own base red, so no level's tint has scaled it.
  for (int level = 0; level < 4; ++level) EXPECT_EQ(table.texel(glass, level)[0], 0xe8);
}

TEST(ColourTable, StageColoursWinOverOverridesWhichWinOverTheBase) {
  const Palette palette = testPalette();
  const ColourOverrides overrides = {{"skyTop", "#000000"}, {"woodD", "#102030"}, {"treeLeaf", "#a8d070"}};
  const ColourTable day = buildColourTable(palette, "day", overrides, 1);
  // skyTop has a day colour, #4a88d0, so the override's #000000 loses to it.
  EXPECT_EQ(day.texel(*palette.indexOf("skyTop"), 0)[0], 0x4a);  // the stage's colour
  // woodD has no stage colour, so the override's red of 0x10 is used and level 3's day tint of
  // 1.08 scales it: 16 × 1.08 = 17.28, which truncates to 17.
  EXPECT_EQ(day.texel(*palette.indexOf("woodD"), 3)[0], 17);     // 16 x 1.08 from the override
  // An outdoor override is still multiplied by the stage's outdoor factors: 0xa8 x 0.22 at night.
  const ColourTable night = buildColourTable(palette, "night", overrides, 1);
  // treeLeaf is emissive, so no level tint is applied on top: 168 × 0.22 = 36.96, which rounds to
  // 37.
  EXPECT_EQ(night.texel(*palette.indexOf("treeLeaf"), 0)[0], 37);
  // The weather's colours are made for the stage and win over its own.
  const ColourTable snowy = buildColourTable(palette, "day", overrides, 1, {{"skyTop", "#f0f0f0"}});
  EXPECT_EQ(snowy.texel(*palette.indexOf("skyTop"), 0)[0], 0xf0);
}

// The 64 plain bases replace the fixture's list and come to a budget of exactly 256. One emissive
// base adds a single colour and takes it to 257.
TEST(PaletteFile, ColourBudgetOfExactly256PassesAnd257Fails) {
  Json file = paletteJson();
  Json bases = Json::array();
  for (int i = 0; i < 64; ++i) bases.push_back({{"name", "c" + std::to_string(i)}, {"hex", "#b89878"}});
  file["bases"] = bases;
  EXPECT_NO_THROW(parsePalette(file, "palette.json"));
  file["bases"].push_back({{"name", "extra"}, {"hex", "#b89878"}, {"emissive", true}});
  try {
    parsePalette(file, "palette.json");
    FAIL() << "a budget of 257 passed";
  } catch (const ContentError& error) {
    // Only a substring of the message is checked, so the rest of its wording can change.
    EXPECT_NE(std::string(error.what()).find("palette needs 257 colours"), std::string::npos) << error.what();
  }
}

TEST(PaletteFile, CapitalHexAndMissingStagesFail) {
  Json file = paletteJson();
  // Only the capital letters differ from the fixture's own hex for the first base.
  file["bases"][0]["hex"] = "#B89878";
  EXPECT_THROW(parsePalette(file, "palette.json"), ContentError);
  // Reset, so that the second failure comes from the missing stage alone.
  file = paletteJson();
  file["times"].erase("dusk");
  EXPECT_THROW(parsePalette(file, "palette.json"), ContentError);
}

}  // namespace
}  // namespace nook::render
