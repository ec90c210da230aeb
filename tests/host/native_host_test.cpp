/*
 * Tests NativeHost against a fake shell that serves as both its request channel and its asset
 * source, plus a fake surface. The shell answers each command by name, keeps store values in a
 * map, logs every call with its payload, and can be made to refuse everything. The tests check
 * which commands the host sends, how often and with what payload, and how refusals turn into
 * neutral results.
 */
#include "host/native_host.h"

#include <map>

#include <gtest/gtest.h>

#include "tests/host/fake_surface.h"

namespace nook {
namespace {

// A shell that keeps a store in memory, records every call, and can refuse everything.
class FakeShell final : public RequestChannel, public AssetSource {
 public:
  // Each call is logged before the broken check, so refused calls are still counted.
  ChannelResult invoke(std::string_view name, const nlohmann::json& payload) override {
    calls.emplace_back(std::string(name), payload);
    if (broken) return ChannelResult::failure("refused");
    if (name == command::storeLoad) return ChannelResult::success(7);
    if (name == command::storeGet) {
      const auto found = values.find(payload.at("key").get<std::string>());
      // A missing key answers JSON null, which the host reads as no stored value.
      return ChannelResult::success(found == values.end() ? nlohmann::json() : nlohmann::json(found->second));
    }
    if (name == command::storeSet) {
      values[payload.at("key").get<std::string>()] = payload.at("value").get<std::string>();
      return ChannelResult::success();
    }
    // Delete answers whether the key was present.
    if (name == command::storeDelete) return ChannelResult::success(values.erase(payload.at("key")) > 0);
    if (name == command::storeSave) return ChannelResult::success();
    if (name == command::storeTrouble) return ChannelResult::success(trouble);
    if (name == command::shellChannel) return ChannelResult::success("direct");
    if (name == command::windowIsFullscreen) return ChannelResult::success(fullscreen);
    if (name == command::windowSetFullscreen) {
      fullscreen = payload.at("value").get<bool>();
      return ChannelResult::success();
    }
    // Share is always refused, so the touch-screen test can see the host fall back to copying.
    if (name == command::shellShare) return ChannelResult::failure("not supported on this platform");
    // Without autostartPlace every autostart command is refused.
    if (name == command::autostartIsEnabled) {
      if (!autostartPlace) return ChannelResult::failure(std::string(name) + " not allowed");
      return ChannelResult::success(autostart);
    }
    if (name == command::autostartEnable || name == command::autostartDisable) {
      if (!autostartPlace) return ChannelResult::failure(std::string(name) + " not allowed");
      autostart = name == command::autostartEnable;
      return ChannelResult::success();
    }
    return ChannelResult::success();
  }
  std::optional<std::string> read(std::string_view path) const override {
    if (path == "/bundle/manifest.json") return "{}";
    return std::nullopt;
  }
  // Counts logged calls with this command name.
  int count(std::string_view name) const {
    int n = 0;
    for (const auto& call : calls) n += call.first == name;
    return n;
  }

  bool broken = false;
  bool fullscreen = false;
  bool autostartPlace = true;
  bool autostart = false;
  // An empty text means no trouble of that kind, as the first trouble expectation shows.
  nlohmann::json trouble = {{"setAside", ""}, {"unwritable", ""}};
  std::map<std::string, std::string> values;
  std::vector<std::pair<std::string, nlohmann::json>> calls;
};

// The first use opens the store with a single load. The write and the remove are each followed by
// a save, giving two saves. A missing key reads as nullopt.
TEST(NativeHost, StorageRoundTripSavesAfterEveryChange) {
  FakeShell shell;
  testing::FakeSurface surface;
  NativeHost host(shell, shell, surface);
  EXPECT_EQ(host.storage().read("nook.save"), std::nullopt);
  EXPECT_TRUE(host.storage().write("nook.save", "{\"room\":1}"));
  EXPECT_EQ(host.storage().read("nook.save"), "{\"room\":1}");
  host.storage().remove("nook.save");
  EXPECT_EQ(host.storage().read("nook.save"), std::nullopt);
  EXPECT_EQ(shell.count(command::storeLoad), 1) << "the store is opened once, on first use";
  EXPECT_EQ(shell.count(command::storeSave), 2);
}

// trouble asks the shell again on each call. A non-empty setAside or unwritable text counts as
// that trouble, and a reply that is not a record counts as none.
TEST(NativeHost, StorageTroubleIsTheStoresOwn) {
  FakeShell shell;
  testing::FakeSurface surface;
  NativeHost host(shell, shell, surface);
  auto trouble = [&] {
    const StorageTrouble now = host.storage().trouble();
    return std::pair{now.setAside, now.unwritable};
  };
  EXPECT_EQ(trouble(), std::pair(false, false));
  shell.trouble = {{"setAside", "game.json.broken-20250602T030405Z"}, {"unwritable", ""}};
  EXPECT_EQ(trouble(), std::pair(true, false));
  shell.trouble = {{"setAside", ""}, {"unwritable", "cannot write game.json.tmp: Read-only file system"}};
  EXPECT_EQ(trouble(), std::pair(false, true));
  shell.trouble = "not a record";
  EXPECT_EQ(trouble(), std::pair(false, false));
}

// When the store cannot be loaded, storage reports itself unwritable.
TEST(NativeHost, AStoreThatDoesNotOpenCannotBeWritten) {
  FakeShell shell;
  shell.broken = true;
  testing::FakeSurface surface;
  NativeHost host(shell, shell, surface);
  EXPECT_TRUE(host.storage().trouble().unwritable);
}

// With every command refused and the clipboard broken, each call returns a neutral value or does
// nothing: no stored value, a failed write, "failed" from share, and en-US as the only locale
// because the surface lists none.
TEST(NativeHost, FailuresBecomeNeutralResults) {
  FakeShell shell;
  shell.broken = true;
  testing::FakeSurface surface;
  surface.clipboardWorks = false;
  NativeHost host(shell, shell, surface);
  EXPECT_EQ(host.storage().read("nook.settings"), std::nullopt);
  EXPECT_FALSE(host.storage().write("nook.settings", "{}"));
  host.storage().remove("nook.settings");
  // The channel still reads direct even though the shell refuses every command.
  EXPECT_EQ(host.channel(), "direct");
  EXPECT_EQ(host.share("hello"), "failed");
  host.toggleFullscreen();
  host.quit();
  host.openUrl("https://example.invalid/");
  host.requestReview();
  host.appearance("dark", "#121214");
  host.exit();
  EXPECT_EQ(host.locales(), std::vector<std::string>{"en-US"});
}

// Without touch the host offers fullscreen and quit, and shares by copying to the clipboard
// without ever sending the share command.
TEST(NativeHost, DesktopSharesThroughTheClipboard) {
  FakeShell shell;
  testing::FakeSurface surface;
  NativeHost host(shell, shell, surface);
  EXPECT_TRUE(host.canFullscreen());
  EXPECT_TRUE(host.canQuit());
  EXPECT_EQ(host.share("a quiet room"), "copied");
  EXPECT_EQ(surface.clipboard, "a quiet room");
  EXPECT_EQ(shell.count(command::shellShare), 0);
}

// With touch the host sends the share command once with the text inside a payload object. When
// that is refused, it still copies the text.
TEST(NativeHost, TouchScreenCountsAsTabletAndTriesTheShareCommandFirst) {
  FakeShell shell;
  testing::FakeSurface surface;
  surface.touch = true;
  NativeHost host(shell, shell, surface);
  EXPECT_FALSE(host.canFullscreen());
  EXPECT_FALSE(host.canQuit());
  EXPECT_EQ(host.share("hi"), "copied");
  ASSERT_EQ(shell.count(command::shellShare), 1);
  EXPECT_EQ(shell.calls.back().second, (nlohmann::json{{"payload", {{"text", "hi"}}}}));
}

// Each toggle flips the shell's fullscreen state, from false to true and back.
TEST(NativeHost, ToggleFullscreenSetsTheOpposite) {
  FakeShell shell;
  testing::FakeSurface surface;
  NativeHost host(shell, shell, surface);
  host.toggleFullscreen();
  EXPECT_TRUE(shell.fullscreen);
  host.toggleFullscreen();
  EXPECT_FALSE(shell.fullscreen);
}

TEST(NativeHost, WindowChoicesGoToTheMainWindow) {
  FakeShell shell;
  testing::FakeSurface surface;
  NativeHost host(shell, shell, surface);
  host.setFullscreen(true);
  host.setFullscreen(true);
  EXPECT_TRUE(shell.fullscreen) << "setting is not toggling";
  EXPECT_TRUE(host.canKeepOnTop());
  host.keepOnTop(true);
  // keepOnTop sends the always-on-top command addressed to the window labelled main.
  EXPECT_EQ(shell.calls.back(), (std::pair<std::string, nlohmann::json>{std::string(command::windowSetAlwaysOnTop),
                                                                        {{"label", "main"}, {"value", true}}}));
}

// The autostart state is read back from the shell after each change. Once the shell refuses
// autostart commands, the host offers no autostart, reports the refused change as false, and reads
// false when every command fails.
TEST(NativeHost, AutostartIsOfferedWhereTheShellKnowsItsPlace) {
  FakeShell shell;
  testing::FakeSurface surface;
  NativeHost host(shell, shell, surface);
  EXPECT_TRUE(host.canAutostart());
  EXPECT_FALSE(host.autostart());
  EXPECT_TRUE(host.setAutostart(true));
  EXPECT_TRUE(host.autostart());
  EXPECT_TRUE(host.setAutostart(false));
  EXPECT_FALSE(host.autostart());

  shell.autostartPlace = false;
  EXPECT_FALSE(host.canAutostart());
  EXPECT_FALSE(host.setAutostart(true)) << "a refused change is reported";
  shell.broken = true;
  EXPECT_FALSE(host.autostart());
}

// Whitespace around the background colour is trimmed before the appearance command is sent.
TEST(NativeHost, AppearanceSendsTheTrimmedBackground) {
  FakeShell shell;
  testing::FakeSurface surface;
  NativeHost host(shell, shell, surface);
  host.appearance("dark", "  #121214 \n");
  EXPECT_EQ(shell.calls.back().first, command::shellAppearance);
  EXPECT_EQ(shell.calls.back().second,
            (nlohmann::json{{"payload", {{"appearance", "dark"}, {"background", "#121214"}}}}));
}

// Locales come from the surface and assets from the shell's read, and a missing path gives
// nullopt.
TEST(NativeHost, LocalesAndAssetsComeFromTheShell) {
  FakeShell shell;
  testing::FakeSurface surface;
  surface.locales = {"de-AT", "en"};
  NativeHost host(shell, shell, surface);
  EXPECT_EQ(host.locales(), (std::vector<std::string>{"de-AT", "en"}));
  EXPECT_EQ(host.asset("/bundle/manifest.json"), "{}");
  EXPECT_EQ(host.asset("/missing"), std::nullopt);
  EXPECT_NE(host.kind(), "web");
}

}  // namespace
}  // namespace nook
