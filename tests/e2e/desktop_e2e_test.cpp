// The window choices through the real program: F11 and the settings sheet's switches are kept in
// the settings record across a restart, and "Start with my session" writes and removes the
// session's autostart entry in the user's config folder.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "core/json.h"
#include "nook_program.h"

namespace nook {
namespace {
using testing::NookProgram;
using testing::sheetSlideMs;
using testing::TemporaryFolder;

// The settings sheet's controls in Tab order after its close button: the music slider, the
// sky's two chips, the battery saver switch, the view's chips (4 angles, 5 turn speeds, 3
// smoothings) and centred-lens switch, then the window switches.
constexpr int keepOnTopTabs = 19;
constexpr int autostartTabs = 20;

// The program reads XDG_CONFIG_HOME from the environment it inherits, for this test only.
class ConfigHome {
 public:
  explicit ConfigHome(const std::filesystem::path& folder) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~ConfigHome() {
    if (old_)
      ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }

 private:
  std::optional<std::string> old_;
};

// Presses the settings sheet's control `tabs` Tab presses in, then closes the sheet.
void pressSettingsControl(NookProgram& program, int tabs) {
  const Json button = program.value("state")["bar"]["settings"]["box"];
  program.press(button["x"].get<double>() + button["width"].get<double>() / 2,
                button["y"].get<double>() + button["height"].get<double>() / 2);
  program.waitProgramMs(sheetSlideMs);
  ASSERT_EQ(program.value("state")["sheet"], "settings");
  for (int i = 0; i < tabs; ++i) program.key("Tab");
  program.key(" ");
  program.key("Escape");
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DesktopEndToEnd, WindowChoicesSurviveARestartAndTheAutostartEntryFollowsItsSwitch) {
  TemporaryFolder data("nook-desktop-data");
  TemporaryFolder config("nook-desktop-config");
  ConfigHome home(config.path());
  const std::filesystem::path entry = config.path() / "autostart" / "me.brindle.nook.desktop";
  {
    NookProgram program(data.path());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilRunning());
    Json settings = program.value("state")["settings"];
    EXPECT_EQ(settings["fullscreen"], false);
    EXPECT_EQ(settings["onTop"], false);
    EXPECT_EQ(settings["autostart"], false);

    program.key("F11");
    Json state = program.stateWhen([](const Json& s) { return s["settings"]["fullscreen"] == true; });
    EXPECT_EQ(state["settings"]["fullscreen"], true) << "F11 goes full screen and is remembered";

    pressSettingsControl(program, keepOnTopTabs);
    state = program.stateWhen([](const Json& s) { return s["settings"]["onTop"] == true; });
    EXPECT_EQ(state["settings"]["onTop"], true);
    program.stateWhen([](const Json& s) { return s["sheet"].is_null(); });

    pressSettingsControl(program, autostartTabs);
    state = program.stateWhen([](const Json& s) { return s["settings"]["autostart"] == true; });
    EXPECT_EQ(state["settings"]["autostart"], true);
    ASSERT_TRUE(std::filesystem::exists(entry));
    const std::string text = readFile(entry);
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("/bin/nook\n"), std::string::npos) << "it starts this very program: " << text;
  }

  NookProgram again(data.path());
  ASSERT_TRUE(again.started());
  ASSERT_TRUE(again.waitUntilRunning());
  Json settings = again.value("state")["settings"];
  EXPECT_EQ(settings["fullscreen"], true);
  EXPECT_EQ(settings["onTop"], true);
  EXPECT_EQ(settings["autostart"], true);

  pressSettingsControl(again, autostartTabs);
  Json state = again.stateWhen([](const Json& s) { return s["settings"]["autostart"] == false; });
  EXPECT_EQ(state["settings"]["autostart"], false);
  EXPECT_FALSE(std::filesystem::exists(entry)) << "turning the switch off removes the entry";
  again.stateWhen([](const Json& s) { return s["sheet"].is_null(); });
  again.key("F11");
  state = again.stateWhen([](const Json& s) { return s["settings"]["fullscreen"] == false; });
  EXPECT_EQ(state["settings"]["fullscreen"], false);
  EXPECT_EQ(state["settings"]["onTop"], true);
}

}  // namespace
}  // namespace nook
