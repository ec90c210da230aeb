// The interface through the real program, pressed and typed at as a user would: the sheets open
// and close by every way there is, choices made in them change the room and are still there
// after a restart until a reset, a room script speaks when the locked door is tapped, and the
// tips follow one another.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/json.h"
#include "nook_program.h"

namespace nook {
namespace {
using testing::NookProgram;
using testing::sheetSlideMs;
using testing::TemporaryFolder;

struct Centre {
  double x = 0;
  double y = 0;
};

Centre centreOf(const Json& box) {
  return {box["x"].get<double>() + box["width"].get<double>() / 2,
          box["y"].get<double>() + box["height"].get<double>() / 2};
}

Centre barButton(NookProgram& program, const std::string& id) {
  Json state = program.value("state");
  EXPECT_TRUE(state["bar"].contains(id)) << id;
  return centreOf(state["bar"][id]["box"]);
}

// A press on the backdrop closes a sheet only once 320 ms have passed since it opened.
constexpr double backdropGuardMs = 320;

bool sheetIs(const Json& state, const Json& id) { return state["sheet"] == id; }

// Opens a sheet by its bar button and waits until it has slid in.
void openSheet(NookProgram& program, const std::string& id) {
  Centre button = barButton(program, id);
  program.press(button.x, button.y);
  EXPECT_TRUE(sheetIs(program.value("state"), id));
  program.waitProgramMs(sheetSlideMs);
}

void closesBy(NookProgram& program, const char* how) {
  Json state = program.stateWhen([](const Json& s) { return s["sheet"].is_null(); });
  EXPECT_TRUE(state["sheet"].is_null()) << how;
}

// Turns the view toward the door and waits until the turn has come to rest.
void lookAtTheDoor(NookProgram& program) {
  program.value("look", Json::array({180, 0}));
  program.stateWhen([](const Json& s) { return std::abs(s["yaw"].get<double>() - 180) < 0.01; });
}

// Double taps an object where it shows on screen.
void doubleTap(NookProgram& program, const std::string& objectId) {
  Json point = program.value("pointOf", Json::array({objectId}));
  ASSERT_TRUE(point.is_object()) << objectId << " is not on screen";
  program.doubleTap(point["x"], point["y"]);
}

TEST(InterfaceEndToEnd, SheetsCloseByTheirButtonEscapeTheBackdropAndALongDrag) {
  TemporaryFolder data("nook-interface-sheets");
  NookProgram program(data.path());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.waitUntilRunning());

  openSheet(program, "world");
  Centre world = barButton(program, "world");
  program.press(world.x, world.y);
  closesBy(program, "pressing the open sheet's button");

  openSheet(program, "settings");
  openSheet(program, "world");  // another button replaces the open sheet
  program.key("Escape");
  closesBy(program, "Escape");

  // The press that lands on the backdrop right after opening does not close the sheet: once a
  // slide out would have ended, it is still open.
  Centre button = barButton(program, "world");
  program.pressThenPress(button.x, button.y, 10, 10);
  program.waitProgramMs(std::max(sheetSlideMs, backdropGuardMs));
  EXPECT_TRUE(sheetIs(program.value("state"), "world"));
  program.press(10, 10);
  closesBy(program, "the backdrop after the guard");

  openSheet(program, "world");
  Json box = program.value("state")["sheetBox"];
  const double gripX = box["x"].get<double>() + 60;
  const double gripY = box["y"].get<double>() + 20;
  program.drag(gripX, gripY, 0, 80);
  program.waitProgramMs(sheetSlideMs);
  EXPECT_TRUE(sheetIs(program.value("state"), "world")) << "80 pixels springs back";
  program.drag(gripX, gripY, 0, 81);
  closesBy(program, "a drag of 81 pixels");
}

TEST(InterfaceEndToEnd, TheOpenSheetSaysWhereItsNamedControlsAre) {
  TemporaryFolder data("nook-interface-controls");
  NookProgram program(data.path());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.waitUntilRunning());
  EXPECT_TRUE(program.value("state")["sheetControls"].is_null()) << "no sheet, no controls";

  openSheet(program, "settings");
  Json state = program.value("state");
  const Json sheet = state["sheetBox"];
  for (const char* name : {"music", "batterySaver", "tips", "share"}) {
    ASSERT_TRUE(state["sheetControls"].contains(name)) << name;
    const Json box = state["sheetControls"][name];
    EXPECT_GE(box["x"].get<double>(), sheet["x"].get<double>()) << name;
    EXPECT_GE(box["y"].get<double>(), sheet["y"].get<double>()) << name;
    EXPECT_LE(box["x"].get<double>() + box["width"].get<double>(),
              sheet["x"].get<double>() + sheet["width"].get<double>())
        << name;
    EXPECT_GT(box["height"].get<double>(), 0) << name;
  }
  // The music slider pulled to its left end, then pressed at its right end.
  const Json music = state["sheetControls"]["music"];
  const Centre slider = centreOf(music);
  program.drag(slider.x, slider.y, music["x"].get<double>() - slider.x, 0);
  EXPECT_EQ(program.value("state")["settings"]["music"], 0);
  program.press(music["x"].get<double>() + music["width"].get<double>() - 1, slider.y);
  EXPECT_EQ(program.value("state")["settings"]["music"], 1);
}

TEST(InterfaceEndToEnd, ChoicesChangeTheRoomAndSurviveARestart) {
  TemporaryFolder data("nook-interface-choices");
  {
    NookProgram program(data.path());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilRunning());

    // The time chips follow the close button: the sixth is "night".
    openSheet(program, "world");
    for (int i = 0; i < 7; ++i) program.key("Tab");
    program.key("Enter");
    Json state = program.stateWhen([](const Json& s) { return s["env"]["time"] == "night"; });
    EXPECT_EQ(state["settings"]["time"], "night");
    EXPECT_EQ(state["env"]["time"], "night");
    program.key("Escape");
    closesBy(program, "Escape");

    // The desk lamp is the lights sheet's first switch.
    openSheet(program, "lights");
    program.key("Tab");
    program.key("Tab");
    program.key(" ");
    state = program.value("state");
    EXPECT_EQ(state["env"]["lights"]["desk"], false);
    EXPECT_EQ(state["settings"]["lights"]["nook"]["desk"], false);
    program.key("Escape");
    closesBy(program, "Escape");

    // The locked door does not open, but the room has something to say about it.
    lookAtTheDoor(program);
    doubleTap(program, "door-leaf");
    state = program.stateWhen([](const Json& s) { return s["said"] != ""; });
    EXPECT_EQ(state["said"], "Too cosy to go out today.");
    EXPECT_EQ(state["env"]["switches"]["door"], false);
    EXPECT_EQ(state["save"]["flags"], Json::array({"door-tried"}));
  }
  NookProgram again(data.path());
  ASSERT_TRUE(again.started());
  ASSERT_TRUE(again.waitUntilRunning());
  Json state = again.value("state");
  EXPECT_EQ(state["settings"]["time"], "night");
  EXPECT_EQ(state["env"]["time"], "night");
  EXPECT_EQ(state["env"]["lights"]["desk"], false);
  lookAtTheDoor(again);
  doubleTap(again, "door-leaf");
  state = again.stateWhen([](const Json& s) { return s["said"] != ""; });
  EXPECT_EQ(state["said"], "The nook is warmer anyway.");

  // Reset is the advanced sheet's last control: Shift+Tab from the sheet itself reaches it.
  openSheet(again, "advanced");
  again.key("Tab", true);
  again.key("Enter");
  state = again.stateWhen([](const Json& s) { return s["settings"]["time"] == "sunset"; });
  EXPECT_EQ(state["settings"]["time"], "sunset");
  EXPECT_EQ(state["env"]["lights"]["desk"], true);
  EXPECT_NEAR(state["yaw"].get<double>(), 0, 0.01) << "the camera is back at its start";
}

TEST(InterfaceEndToEnd, TipsFollowOneAnotherAndRetire) {
  TemporaryFolder data("nook-interface-tips");
  NookProgram program(data.path());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.waitUntilRunning());

  Json state = program.stateWhen([](const Json& s) { return s["tip"] == "look"; });
  ASSERT_EQ(state["tip"], "look");
  // Looking around retires the first tip; the next one follows after its pause.
  program.drag(500, 300, 160, 0);
  state = program.stateWhen([](const Json& s) { return s["tip"] == "walk"; });
  ASSERT_EQ(state["tip"], "walk");
  // Its button dismisses it.
  Json box = state["tipBox"];
  ASSERT_TRUE(box.is_object());
  program.press(box["x"].get<double>() + box["width"].get<double>() - 50,
                box["y"].get<double>() + box["height"].get<double>() / 2);
  state = program.stateWhen([](const Json& s) { return s["tip"] == "sit"; });
  EXPECT_EQ(state["tip"], "sit");
}

}  // namespace
}  // namespace nook
