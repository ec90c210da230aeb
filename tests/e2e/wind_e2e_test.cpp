// A custom wind picked in the advanced sheet, as a user would pick it: the room's wind takes it
// at once, and the stored record gives the room the same wind after a restart.
#include <gtest/gtest.h>

#include "core/json.h"
#include "nook_program.h"

namespace nook {
namespace {
using testing::NookProgram;
using testing::TemporaryFolder;

// The advanced sheet's controls in Tab order: its close button, the cat's routine chips, then
// the wind speeds from calm to gale.
constexpr int routineChips = 14;
constexpr int galeChip = 6;
constexpr double galeSpeed = 20;

TEST(WindEndToEnd, ACustomWindFromTheAdvancedSheetMovesTheRoomAndSurvivesARestart) {
  TemporaryFolder data("nook-wind");
  Json chosen;
  {
    NookProgram program(data.path());
    ASSERT_TRUE(program.started()) << "build/bin/nook is not built";
    ASSERT_TRUE(program.waitUntilRunning());
    Json state = program.value("state");
    ASSERT_FALSE(state["cat"].is_null()) << "the start room is the cat's, so its routine chips come first";
    ASSERT_NE(state["wind"]["speed"], galeSpeed) << "the live wind is no gale already";

    const Json& box = state["bar"]["advanced"]["box"];
    program.press(box["x"].get<double>() + box["width"].get<double>() / 2,
                  box["y"].get<double>() + box["height"].get<double>() / 2);
    ASSERT_EQ(program.value("state")["sheet"], "advanced");
    for (int i = 0; i < 1 + routineChips + galeChip; ++i) program.key("Tab");
    program.key("Enter");

    state = program.stateWhen([](const Json& s) { return s["settings"]["weather"] == "custom"; });
    ASSERT_EQ(state["settings"]["weather"], "custom");
    const Json& custom = state["settings"]["custom"]["wind"];
    EXPECT_EQ(custom["speed"], galeSpeed);
    EXPECT_EQ(state["wind"], custom) << "the trees move with the wind the sheet shows";
    EXPECT_EQ(state["weather"]["wind"], custom);
    chosen = custom;
  }
  NookProgram again(data.path());
  ASSERT_TRUE(again.waitUntilRunning());
  Json state = again.value("state");
  EXPECT_EQ(state["settings"]["weather"], "custom");
  EXPECT_EQ(state["settings"]["custom"]["wind"], chosen);
  EXPECT_EQ(state["wind"], chosen);
}

}  // namespace
}  // namespace nook
