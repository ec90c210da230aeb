/*
 * Tests command-line parsing and the shell context built from it. parseCommandLine turns the
 * arguments into a CommandLine and throws std::invalid_argument on anything it refuses.
 * buildShellContext combines that CommandLine with environment values to choose the data folder,
 * API base, autostart entry, window settings and link allow list. Judging by the cases, the
 * environment brace list holds, in order: the XDG data folder, home, the API base variable, the
 * config folder and the program's path. runOnLargeStack runs work on a thread with a large stack.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "shell/shell_context.h"

namespace nook {
namespace {

// Without --size or --scale, the defaults are 1000x600 and scale 1. An explicit --size WxH is
// split at the "x" into width and height.
TEST(CommandLine, ReadsEveryOption) {
  const auto line = parseCommandLine({"--headless", "--size", "640x360", "--automation", "--data-dir", "/tmp/n",
                                      "--api-base", "http://127.0.0.1:8080/api"});
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.size.width, 640);
  EXPECT_EQ(line.size.height, 360);
  EXPECT_TRUE(line.automation);
  EXPECT_EQ(line.dataDir, "/tmp/n");
  EXPECT_EQ(line.apiBase, "http://127.0.0.1:8080/api");
  EXPECT_EQ(parseCommandLine({"--headless"}).size.width, 1000);
  EXPECT_EQ(parseCommandLine({"--headless"}).size.height, 600);
  EXPECT_EQ(parseCommandLine({"--headless"}).scale, 1);
  EXPECT_EQ(parseCommandLine({"--headless", "--scale", "2"}).scale, 2);
}

// --size needs exactly two positive integers joined by one "x". --size and --scale are accepted
// only together with --headless. Scale 2 is accepted, but 0, 5 and 1.5 are not. Every option that
// takes a value throws when the value is missing, and --data-dir also refuses an empty one.
TEST(CommandLine, RefusesBadInput) {
  const std::vector<std::vector<std::string>> bad = {
      {"--fullscreen"},
      {"--size"},
      {"--headless", "--size", "100"},
      {"--headless", "--size", "0x10"},
      {"--headless", "--size", "10x-1"},
      {"--headless", "--size", "10x10x"},
      {"--size", "100x100"},
      {"--data-dir"},
      {"--data-dir", ""},
      {"--api-base"},
      {"--scale", "2"},  // a window takes the system's scale
      {"--headless", "--scale", "0"},
      {"--headless", "--scale", "5"},
      {"--headless", "--scale", "1.5"},
      {"--headless", "--scale"},
  };
  // The streamed first argument only names a failing case.
  for (const auto& arguments : bad) EXPECT_THROW(parseCommandLine(arguments), std::invalid_argument) << arguments[0];
}

// The usage text must mention each option with its placeholder, and also the NOOK_API_BASE
// environment variable.
TEST(CommandLine, HelpListsTheOptions) {
  for (const char* option : {"--headless", "--size WxH", "--scale N", "--automation", "--data-dir DIR",
                             "--api-base URL", "NOOK_API_BASE", "--version", "--help"})
    EXPECT_NE(usageText().find(option), std::string::npos) << option;
}

// An XDG data folder is used only when it is absolute. A relative or empty one falls back to
// home's .local/share. With neither a usable XDG folder nor a home, no folder can be chosen and
// the call throws.
TEST(ShellContext, DataFolderFollowsXdgThenHome) {
  EXPECT_EQ(defaultDataDir({"/x/data", "/home/u", ""}), "/x/data/me.brindle.nook");
  EXPECT_EQ(defaultDataDir({"", "/home/u", ""}), "/home/u/.local/share/me.brindle.nook");
  EXPECT_EQ(defaultDataDir({"relative/data", "/home/u", ""}), "/home/u/.local/share/me.brindle.nook");
  EXPECT_THROW(defaultDataDir({"", "", ""}), std::runtime_error);
}

// The entry goes under the config folder's autostart directory and is named after the app id. No
// entry is made when the program's path is absent, or when the config folder and home are both
// empty.
TEST(ShellContext, AutostartEntryGoesToTheConfigFolderOfTheProgramItStarts) {
  CommandLine line;
  line.dataDir = "/tmp/n";
  const auto context = buildShellContext(line, {"", "/home/u", "", "/x/config", "/usr/bin/nook"});
  ASSERT_TRUE(context.autostart);
  EXPECT_EQ(context.autostart->entry, "/x/config/autostart/me.brindle.nook.desktop");
  EXPECT_EQ(context.autostart->program, "/usr/bin/nook");
  EXPECT_EQ(context.surface.appId, "me.brindle.nook") << "the window names the desktop entry";
  EXPECT_FALSE(buildShellContext(line, {"", "/home/u", "", "/x/config", std::nullopt}).autostart)
      << "not without the program's own path";
  EXPECT_FALSE(buildShellContext(line, {"", "", "", "", "/usr/bin/nook"}).autostart) << "not without a folder";
}

// --api-base wins over the environment value, which wins over the built-in default. An empty
// environment value counts as unset.
TEST(ShellContext, ApiBaseFromOptionThenEnvironmentThenDefault) {
  CommandLine line;
  line.dataDir = "/tmp/n";
  EXPECT_EQ(buildShellContext(line, {"", "/h", ""}).apiBase, "https://nookhush.brindle.me/api");
  EXPECT_EQ(buildShellContext(line, {"", "/h", "http://env/api"}).apiBase, "http://env/api");
  line.apiBase = "http://option/api";
  EXPECT_EQ(buildShellContext(line, {"", "/h", "http://env/api"}).apiBase, "http://option/api");
}

// Without --headless, the window opens maximized at 1600x900 with a 900x560 minimum. The link list
// allows the site hosts and holds no exact addresses.
TEST(ShellContext, WindowAndLinksFollowTheConfiguration) {
  CommandLine line;
  line.dataDir = "/tmp/n";
  const auto context = buildShellContext(line, {"", "/h", ""});
  EXPECT_EQ(context.surface.title, "NookHush");
  EXPECT_EQ(context.surface.windowSize.width, 1600);
  EXPECT_EQ(context.surface.windowSize.height, 900);
  EXPECT_EQ(context.surface.minimumSize.width, 900);
  EXPECT_EQ(context.surface.minimumSize.height, 560);
  EXPECT_TRUE(context.surface.maximized);
  EXPECT_FALSE(context.surface.headless);
  EXPECT_TRUE(linkAllowed(context.links, "https://nookhush.brindle.me/privacy/"));
  EXPECT_TRUE(linkAllowed(context.links, "https://brindle.me/"));
  EXPECT_TRUE(context.links.exactAddresses.empty()) << "the direct channel has no review address";
}

// runOnLargeStack runs the callable on a thread whose stack fits 6 MiB of locals, returns after it
// finishes, and rethrows any exception the callable throws. The volatile writes at both ends keep
// the array from being optimised away, so the whole range is really on the stack.
TEST(ShellContext, BuildsOnALargeStack) {
  // 6 MiB of locals would overflow an ordinary 2 MiB thread stack... but not the context thread.
  std::size_t touched = 0;
  runOnLargeStack([&] {
    volatile char big[6 * 1024 * 1024];
    big[0] = 1;
    big[sizeof big - 1] = 1;
    touched = sizeof big;
  });
  EXPECT_EQ(touched, 6u * 1024u * 1024u);
  EXPECT_THROW(runOnLargeStack([] { throw std::runtime_error("no"); }), std::runtime_error);
}

}  // namespace
}  // namespace nook
