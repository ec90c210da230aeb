/*
 * Tests the link allow list and the opener that hands allowed addresses to an external launcher.
 * linkAllowed accepts an https URL only when its host equals a configured host, ignoring case,
 * with no user part, port, trailing dot or percent escape in the authority. It also accepts an
 * address equal to an exact-address entry, and refuses everything else. LinkOpener applies the
 * same list, then starts the launcher with the address as its single argument and no shell. It
 * throws runtime_error when the address is refused or the launcher cannot be started. The launch
 * tests use a temporary shell script as the launcher, which writes its arguments to a file.
 */
#include "shell/link_opener.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

namespace nook {
namespace {

// Two hosts for the https checks and one exact address, which is allowed only as written: an
// appended "&x=1" is refused.
const LinkAllowList allow{{"nookhush.example", "maker.example"}, {"ms-windows-store://review/?ProductId=9NK0"}};

// A backslash, space, control character or non-ASCII byte anywhere in the URL refuses it. The
// scheme is matched without regard to case but must be followed by "//".
TEST(LinkAllowList, AllowsOnlyTheConfiguredHostsOverHttps) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://nookhush.example/support/", true},
      {"https://nookhush.example", true},
      {"https://NookHush.Example/privacy/", true},
      {"HTTPS://maker.example/?q=1", true},
      {"https://maker.example#top", true},
      {"ms-windows-store://review/?ProductId=9NK0", true},
      {"http://nookhush.example/", false},
      {"https://nookhush.example.evil.test/", false},
      {"https://evilnookhush.example/", false},
      {"https://evil.test/nookhush.example/", false},
      {"https://nookhush.example@evil.test/", false},
      {"https://user:pw@nookhush.example/", false},
      {"https://nookhush.example:8443/", false},
      {"https://nookhush.example./", false},
      {"https://nookhush.example\\@evil.test/", false},
      {"https://evil.test\\nookhush.example/", false},
      {"https://nookhush.example/ x", false},
      {"https://nookhush.example/\n", false},
      {"https://nookhush.ex\xc3\xa4mple/", false},
      {"https:nookhush.example/", false},
      {"//nookhush.example/", false},
      {"file:///etc/passwd", false},
      {"mailto:support@nookhush.example", false},
      {"ms-windows-store://review/?ProductId=9NK0&x=1", false},
      {"", false},
      // Other schemes that a handler would run or show as a page.
      {"javascript:alert(1)//https://nookhush.example/", false},
      {"JavaScript://nookhush.example/%0aalert(1)", false},
      {"data:text/html,<a href=https://nookhush.example/>", false},
      {"data:text/html;base64,PHNjcmlwdD4=", false},
      // A percent-encoded authority is never decoded into an allowed host or a user part.
      {"https://nookhush%2eexample/", false},
      {"https://nookhush%2Eexample/", false},
      {"https://nookhush.example%40evil.test/", false},
      {"https://evil.test%40nookhush.example/", false},
      {"https://nookhush.example%00.evil.test/", false},
      {"https://nookhush.example%2fevil.test/", false},
      {"https://nookhush%252eexample/", false},
      {"https://nookhush.example%2540evil.test/", false},
      // Punycode look-alikes are other hosts.
      {"https://xn--nookhsh-u9a.example/", false},
      {"https://nookhush.xn--exmple-cua/", false},
      {"https://xn--nookhush.example/", false},
      // The default port written out is still a port the pattern does not name.
      {"https://nookhush.example:443/", false},
      {"https://nookhush.example:/", false},
      // A query or fragment ends the authority, so what follows "@" there is path, not host.
      {"https://nookhush.example?@evil.test/", true},
      {"https://nookhush.example#@evil.test/", true},
      {"https://nookhush.example/?next=@evil.test", true},
      {"https://evil.test?@nookhush.example/", false},
      {"https://evil.test#@nookhush.example/", false},
  };
  // The URL is streamed so that a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(linkAllowed(allow, c.url), c.allowed) << c.url;
}

// Each test gets its own folder, named after the process id and the test name, so parallel runs
// never share files. TearDown removes the folder and everything in it.
class LinkOpenerLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("nook-opener-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    // The script writes args.tmp and then renames it to args, so args only appears once it is
    // complete. receivedArguments waits for that name.
    launcher_ = folder_ / "launcher";
    // Records its arguments one per line, exactly as received.
    std::ofstream(launcher_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                             << (folder_ / "args.tmp").string() << "\"\nmv \"" << (folder_ / "args.tmp").string()
                             << "\" \"" << (folder_ / "args").string() << "\"\n";
    // The owner needs execute permission, or the opener cannot start the script.
    std::filesystem::permissions(launcher_, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The launcher runs detached; wait until it has written what it received.
  std::string receivedArguments() {
    const auto file = folder_ / "args";
    // Polls up to 500 times at 10 ms, about five seconds, and then reads whatever is there. A file
    // that never appears reads as empty, which fails the comparison.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path folder_;
  std::filesystem::path launcher_;
};

// The address contains shell metacharacters. Receiving it unchanged as one line, with no "pwned"
// file created in the working directory, shows it was passed as a single argument and not
// interpreted by a shell.
TEST_F(LinkOpenerLaunch, HandsTheAddressOverAsOneArgumentWithoutAShell) {
  const LinkOpener opener(allow, launcher_.string());
  opener.open("https://nookhush.example/a;touch${IFS}pwned&b=$(id)|x");
  EXPECT_EQ(receivedArguments(), "https://nookhush.example/a;touch${IFS}pwned&b=$(id)|x\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// A refused address throws with the address in the message, and the launcher never runs, so no
// args file exists afterwards.
TEST_F(LinkOpenerLaunch, RefusedAddressesStartNothing) {
  const LinkOpener opener(allow, launcher_.string());
  try {
    opener.open("https://evil.test/");
    FAIL() << "the address was not refused";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "url not allowed on the configured scope: https://evil.test/");
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "args"));
}

// A launcher path that does not exist is reported by open as runtime_error.
TEST_F(LinkOpenerLaunch, AMissingLauncherIsAnError) {
  const LinkOpener opener(allow, (folder_ / "no-such-launcher").string());
  EXPECT_THROW(opener.open("https://maker.example/"), std::runtime_error);
}

}  // namespace
}  // namespace nook
