/*
 * Tests ShellChannel, whose invoke takes a command name and a JSON payload and answers with ok,
 * value and error. The fixture gives each test its own data folder, a fake window and a link
 * opener that allows one host. The channel refuses commands outside a fixed set and checks
 * argument types, reporting failures with fixed error texts. It keeps store files on disk behind
 * numeric handles and acts only on the window labelled main. It writes or removes an autostart
 * entry only when it is constructed with a place for one.
 */
#include "shell/shell_channel.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "shell/tern_shell.h"
#include "tests/host/fake_surface.h"

namespace nook {
namespace {

using nlohmann::json;

class ShellChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so separate runs and separate tests
    // get separate folders; removing it first clears anything left from an earlier run.
    folder_ =
        std::filesystem::temp_directory_path() / ("nook-channel-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    // No autostart place is passed here, so this channel refuses the autostart commands; the link
    // opener is given a path that does not exist.
    channel_ = std::make_unique<ShellChannel>(window_, folder_, LinkOpener({{"nookhush.example"}, {}}, "/nonexistent"));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Invokes a command that is expected to fail, records a test failure naming the command if it
  // succeeded, and returns the error text for the caller to compare.
  std::string refusal(std::string_view name, const json& payload) {
    const auto result = channel_->invoke(name, payload);
    EXPECT_FALSE(result.ok) << name;
    return result.error;
  }

  testing::FakeSurface window_;
  std::filesystem::path folder_;
  std::unique_ptr<ShellChannel> channel_;
};

TEST_F(ShellChannelTest, CommandsOutsideTheCapabilityAreRefused) {
  // The refusal text is the command name followed by " not allowed", even for the empty name on
  // the last line.
  EXPECT_EQ(refusal("plugin:process|exit", {{"code", 0}}), "plugin:process|exit not allowed");
  EXPECT_EQ(refusal("plugin:fs|read_file", {{"path", "/etc/passwd"}}), "plugin:fs|read_file not allowed");
  EXPECT_EQ(refusal("plugin:tern-shell|install", json::object()), "plugin:tern-shell|install not allowed");
  EXPECT_EQ(refusal("", json::object()), " not allowed");
}

TEST_F(ShellChannelTest, StoreCommandsKeepTheFileOnDisk) {
  // A store is opened by a plain file name inside the data folder; the value returned is a handle
  // (rid) that later store calls pass back.
  const auto handle = channel_->invoke(command::storeLoad, {{"path", "game.json"}});
  ASSERT_TRUE(handle.ok) << handle.error;
  // Loading the same name again returns the same handle rather than opening a second store.
  EXPECT_EQ(channel_->invoke(command::storeLoad, {{"path", "game.json"}}).value, handle.value) << "loaded once";
  // A key that was never set reads as JSON null, not as an error.
  EXPECT_TRUE(channel_->invoke(command::storeGet, {{"rid", handle.value}, {"key", "nook.save"}}).value.is_null());
  EXPECT_TRUE(channel_->invoke(command::storeSet, {{"rid", handle.value}, {"key", "nook.save"}, {"value", "{}"}}).ok);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "game.json")) << "set alone does not write";
  // Save returns ok before the file exists; the loop below polls up to 500 times, 10 ms apart,
  // about five seconds in all.
  EXPECT_TRUE(channel_->invoke(command::storeSave, {{"rid", handle.value}}).ok);
  // The file is written in the background, soon after.
  for (int i = 0; i < 500 && !std::filesystem::exists(folder_ / "game.json"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "game.json"));
  // Both trouble fields empty means nothing was set aside and no write has failed.
  EXPECT_EQ(channel_->invoke(command::storeTrouble, {{"rid", handle.value}}).value,
            json({{"setAside", ""}, {"unwritable", ""}}));
  // This command has no named constant but is still allowed; it reports one stored key.
  EXPECT_EQ(channel_->invoke("plugin:store|length", {{"rid", handle.value}}).value, 1);
  // Delete reports whether the key was present: true the first time, false once it is gone.
  EXPECT_EQ(channel_->invoke(command::storeDelete, {{"rid", handle.value}, {"key", "nook.save"}}).value, true);
  EXPECT_EQ(channel_->invoke(command::storeDelete, {{"rid", handle.value}, {"key", "nook.save"}}).value, false);
}

TEST_F(ShellChannelTest, StoreArgumentsAreChecked) {
  // An unknown handle and a missing argument give different messages; the second follows a fixed
  // pattern naming the argument and the command's short name.
  EXPECT_EQ(refusal(command::storeGet, {{"rid", 99}, {"key", "k"}}), "the store handle is not open");
  EXPECT_EQ(refusal(command::storeGet, {{"key", "k"}}),
            "invalid args `rid` for command `get`: command get missing required key rid");
  EXPECT_EQ(refusal(command::storeLoad, {{"path", 3}}),
            "invalid args `path` for command `load`: invalid type number, expected a string");
  // Any path other than a plain name in the folder is refused: a parent reference, an absolute
  // path, a subfolder, ".." alone and the empty name.
  for (const char* path : {"../game.json", "/etc/passwd", "a/b.json", "..", ""})
    EXPECT_EQ(refusal(command::storeLoad, {{"path", path}}), "a store must be a file name in the data folder") << path;
}

TEST_F(ShellChannelTest, OpenUrlRefusesAddressesOutsideTheAllowList) {
  // The allowed host name appears before the @ but the actual host comes after it, so matching the
  // text alone would not be enough to refuse this address.
  EXPECT_EQ(refusal(command::openUrl, {{"url", "https://nookhush.example@evil.test/"}}),
            "url not allowed on the configured scope: https://nookhush.example@evil.test/");
}

TEST_F(ShellChannelTest, WindowCommandsActOnTheMainWindowOnly) {
  // Window commands pick their window by label; only "main" is found.
  EXPECT_TRUE(channel_->invoke(command::windowSetFullscreen, {{"label", "main"}, {"value", true}}).ok);
  EXPECT_EQ(channel_->invoke(command::windowIsFullscreen, {{"label", "main"}}).value, true);
  EXPECT_EQ(refusal(command::windowClose, {{"label", "other"}}), "window not found");
  // The refused close must not reach the window.
  EXPECT_FALSE(window_.closeRequested);
  EXPECT_TRUE(channel_->invoke(command::windowClose, {{"label", "main"}}).ok);
  EXPECT_TRUE(window_.closeRequested);
  EXPECT_EQ(channel_->invoke("plugin:app|version", json::object()).value, "1.0.3");
}

TEST_F(ShellChannelTest, KeepOnTopActsOnTheMainWindowOnly) {
  EXPECT_TRUE(channel_->invoke(command::windowSetAlwaysOnTop, {{"label", "main"}, {"value", true}}).ok);
  EXPECT_TRUE(window_.onTop);
  // A string where a boolean is wanted is refused with both types named. The last line checks that
  // this refusal and the one for the unknown label leave the earlier true in place.
  EXPECT_EQ(refusal(command::windowSetAlwaysOnTop, {{"label", "main"}, {"value", "yes"}}),
            "invalid args `value` for command `set_always_on_top`: invalid type string, expected a boolean");
  EXPECT_EQ(refusal(command::windowSetAlwaysOnTop, {{"label", "other"}, {"value", false}}), "window not found");
  EXPECT_TRUE(window_.onTop);
}

TEST_F(ShellChannelTest, AutostartIsOfferedOnlyWithAPlace) {
  // Without an autostart place these commands are refused as not allowed, before any file is
  // touched.
  EXPECT_EQ(refusal(command::autostartIsEnabled, json::object()), "plugin:autostart|is_enabled not allowed");
  EXPECT_EQ(refusal(command::autostartEnable, json::object()), "plugin:autostart|enable not allowed");
}

TEST_F(ShellChannelTest, AutostartWritesAndRemovesTheEntry) {
  // The entry lies inside the test folder, under subfolders that do not exist yet, so enabling has
  // to create them.
  const auto entry = folder_ / "config" / "autostart" / "me.brindle.nook.desktop";
  // The executable path contains a space, and the Exec line written must quote it, as checked
  // below.
  ShellChannel channel(window_, folder_, LinkOpener({}, "/nonexistent"), AutostartPlace{entry, "/opt/nook hush/nook"});
  EXPECT_EQ(channel.invoke(command::autostartIsEnabled, json::object()).value, false);
  ASSERT_TRUE(channel.invoke(command::autostartEnable, json::object()).ok);
  EXPECT_EQ(channel.invoke(command::autostartIsEnabled, json::object()).value, true);
  std::ifstream in(entry);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Exec=\"/opt/nook hush/nook\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Name=NookHush\n"), std::string::npos) << text;
  // Enabling and disabling can each be repeated and still succeed; disabling removes the entry
  // file.
  EXPECT_TRUE(channel.invoke(command::autostartEnable, json::object()).ok) << "enabling twice is fine";
  EXPECT_TRUE(channel.invoke(command::autostartDisable, json::object()).ok);
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_TRUE(channel.invoke(command::autostartDisable, json::object()).ok) << "disabling twice is fine";
  EXPECT_EQ(channel.invoke(command::autostartIsEnabled, json::object()).value, false);
}

TEST_F(ShellChannelTest, ChannelIsDirectAndReviewDoesNothing) {
  // The channel command answers "direct"; the review request succeeds with a null value and no
  // effect on the window.
  EXPECT_EQ(channel_->invoke(command::shellChannel, json::object()).value, "direct");
  const auto review = channel_->invoke(command::shellRequestReview, json::object());
  EXPECT_TRUE(review.ok);
  EXPECT_TRUE(review.value.is_null());
}

TEST_F(ShellChannelTest, MalformedPayloadsNameTheExpectedRecord) {
  // Each case pairs a command and its arguments with the exact refusal text. The text names the
  // payload argument, the command's short name and the expected record.
  struct Case {
    std::string_view command;
    json arguments;
    const char* message;
  } cases[] = {
      {command::shellAppearance, json::object(),
       "invalid args `payload` for command `appearance`: command appearance missing required key payload"},
      {command::shellAppearance,
       {{"payload", "dark"}},
       "invalid args `payload` for command `appearance`: invalid type string, expected struct AppearanceRequest"},
      {command::shellAppearance,
       {{"payload", {{"appearance", "dark"}}}},
       "invalid args `payload` for command `appearance`: missing field `background`, expected struct "
       "AppearanceRequest"},
      {command::shellAppearance,
       {{"payload", {{"appearance", "sepia"}, {"background", "#121214"}}}},
       "invalid args `payload` for command `appearance`: unknown variant `sepia`, expected `light` or `dark`, "
       "expected struct AppearanceRequest"},
      {command::shellAppearance,
       {{"payload", {{"appearance", "dark"}, {"background", 18}}}},
       "invalid args `payload` for command `appearance`: invalid type for `background`: number, expected struct "
       "AppearanceRequest"},
      {command::shellShare,
       {{"payload", json::object()}},
       "invalid args `payload` for command `share`: missing field `text`, expected struct ShareRequest"},
      {command::shellShare,
       {{"payload", {{"text", nullptr}}}},
       "invalid args `payload` for command `share`: invalid type for `text`: null, expected struct ShareRequest"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.command, c.arguments), c.message) << c.arguments.dump();
  // The theme stays unset, so none of the refused cases reached the window.
  EXPECT_FALSE(window_.theme) << "a refused payload never reaches the window";
}

TEST_F(ShellChannelTest, ShareIsNotSupported) {
  // Even a well-formed share payload is refused, with this text.
  EXPECT_EQ(refusal(command::shellShare, {{"payload", {{"text", "a quiet room"}}}}), "not supported on this platform");
}

TEST_F(ShellChannelTest, AppearanceSetsTheThemeAndOnlyAnExactHexBackground) {
  // Each case gives a theme, a background string and the colour expected on the window, or none
  // when the string is not accepted. Surrounding spaces, tabs and newlines are trimmed, and hex
  // digits may be either case. Only # followed by exactly six hex digits sets a colour.
  struct Case {
    const char* scheme;
    const char* background;
    std::optional<std::array<int, 3>> colour;
  } cases[] = {
      {"dark", " #121214 ", std::array{0x12, 0x12, 0x14}},
      {"light", "#EFEBE3", std::array{0xef, 0xeb, 0xe3}},
      {"dark", "\t#a0B1c2\n", std::array{0xa0, 0xb1, 0xc2}},
      {"dark", "#121", std::nullopt},
      {"dark", "#12121400", std::nullopt},
      {"light", "rgb(18, 18, 20)", std::nullopt},
      {"dark", "", std::nullopt},
      {"dark", "#12121g", std::nullopt},
      {"dark", "121214", std::nullopt},
      {"dark", "# 121214", std::nullopt},
  };
  for (const auto& c : cases) {
    // A new window and channel for each case, so a colour set by one case cannot make the next one
    // pass.
    testing::FakeSurface window;
    ShellChannel channel(window, folder_, LinkOpener({}, "/nonexistent"));
    const auto result = channel.invoke(command::shellAppearance,
                                       {{"payload", {{"appearance", c.scheme}, {"background", c.background}}}});
    // The command succeeds and the theme is applied even when the background is not accepted.
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.value.is_null());
    EXPECT_EQ(window.theme, std::string_view(c.scheme) == "dark" ? platform::Theme::dark : platform::Theme::light);
    // For example, " #121214 " trims to #121214 and gives red 0x12, green 0x12 and blue 0x14.
    ASSERT_EQ(window.backgroundColour.has_value(), c.colour.has_value()) << c.background;
    if (c.colour) {
      EXPECT_EQ(window.backgroundColour->red, (*c.colour)[0]);
      EXPECT_EQ(window.backgroundColour->green, (*c.colour)[1]);
      EXPECT_EQ(window.backgroundColour->blue, (*c.colour)[2]);
    }
  }
}

}  // namespace
}  // namespace nook
