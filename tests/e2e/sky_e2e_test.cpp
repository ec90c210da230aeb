// The "Sky" choice through the real program on a device in Tokyo: choosing "Mine" in the
// settings sheet puts Tokyo's sun in the window and moves the time presets to Tokyo's day,
// leaves the weather as it was, and is still chosen after a restart.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/json.h"
#include "nook_program.h"

namespace nook {
namespace {
using testing::NookProgram;
using testing::TemporaryFolder;

// Sets an environment variable for the programs a test starts, and puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (saved_)
      setenv(name_, saved_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// The hour of the info card's clock, 0..23, from "07:05 PM" or "19:05".
int clockHour(const Json& state) {
  const std::string time = state["info"]["time"];
  int hour = std::stoi(time.substr(0, 2));
  if (time.find("PM") != std::string::npos && hour != 12) hour += 12;
  if (time.find("AM") != std::string::npos && hour == 12) hour = 0;
  return hour;
}

bool infoShown(const Json& state) { return state["info"].is_object(); }

// 03:00 UTC on 2024-06-21 is noon in Tokyo and 05:00 in Munich, just after sunrise there.
constexpr const char* tokyoNoon = "2024-06-21T03:00:00Z";

TEST(SkyEndToEnd, MineFollowsTheDevicesZoneKeepsTheWeatherAndSurvivesARestart) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/zone.tab") &&
      !std::filesystem::exists("/usr/share/zoneinfo/zone1970.tab"))
    GTEST_SKIP() << "this system has no table of zone locations";
  ScopedVariable zone("TZ", "Asia/Tokyo");
  ScopedVariable language("LANG", "en_US.UTF-8");
  TemporaryFolder data("nook-sky");
  {
    NookProgram program(data.path());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilRunning());
    Json state = program.stateWhen(infoShown);
    EXPECT_EQ(state["settings"]["sky"], "room");
    // The room's sunset comes in the small hours of Tokyo's night.
    EXPECT_LT(clockHour(state), 6) << state["info"]["time"];
    const Json weather = state["weather"];

    // In the settings sheet the close button, the music slider and the room's chip come first.
    const Json button = state["bar"]["settings"]["box"];
    program.press(button["x"].get<double>() + button["width"].get<double>() / 2,
                  button["y"].get<double>() + button["height"].get<double>() / 2);
    for (int i = 0; i < 4; ++i) program.key("Tab");
    program.key("Enter");
    state = program.stateWhen([](const Json& s) { return s["settings"]["sky"] == "mine"; });
    ASSERT_EQ(state["settings"]["sky"], "mine");
    // Tokyo's own sunset, in the late afternoon there.
    EXPECT_GE(clockHour(state), 15) << state["info"]["time"];
    EXPECT_LT(clockHour(state), 20) << state["info"]["time"];
    EXPECT_EQ(state["env"]["time"], "sunset");
    EXPECT_EQ(state["weather"]["precip"], weather["precip"]);
    EXPECT_EQ(state["weather"]["clouds"], weather["clouds"]);
    EXPECT_NEAR(state["weather"]["temperature"].get<double>(), weather["temperature"].get<double>(), 0.05);

    program.value("setClock", Json::array({tokyoNoon}));
    EXPECT_EQ(program.value("state")["env"]["time"], "day");
  }
  NookProgram again(data.path());
  ASSERT_TRUE(again.started());
  ASSERT_TRUE(again.waitUntilRunning());
  Json state = again.stateWhen(infoShown);
  EXPECT_EQ(state["settings"]["sky"], "mine");
  EXPECT_GE(clockHour(state), 15) << state["info"]["time"];
  EXPECT_LT(clockHour(state), 20) << state["info"]["time"];
  again.value("setClock", Json::array({tokyoNoon}));
  EXPECT_EQ(again.value("state")["env"]["time"], "day");
}

}  // namespace
}  // namespace nook
