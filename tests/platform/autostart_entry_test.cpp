/*
 * Tests how a desktop autostart entry is built and kept on disk. The pure functions come first:
 * choosing the autostart folder from the config and home paths, quoting the program path for the
 * Exec key, and composing the entry text. A fixture gives each file test its own temporary folder.
 * That folder is removed before and after each test, so the write, replace and remove cases start
 * empty. A last test checks that the running program resolves to this test binary.
 */
#include "platform/autostart_entry.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

#include <gtest/gtest.h>

namespace nook::platform {
namespace {

namespace fs = std::filesystem;

// An absolute config path wins and gets "autostart" appended. An empty or relative config path
// falls back to home/.config/autostart. A relative or empty home gives no folder at all.
TEST(AutostartEntry, FolderComesFromAbsolutePathsOnly) {
  struct Case {
    const char* config;
    const char* home;
    std::optional<fs::path> folder;
  };
  const Case cases[] = {
      {"/x/config", "/home/u", fs::path("/x/config/autostart")},
      {"", "/home/u", fs::path("/home/u/.config/autostart")},
      {"relative/config", "/home/u", fs::path("/home/u/.config/autostart")},
      {"", "relative/home", std::nullopt},
      {"", "", std::nullopt},
  };
  // The config and home values are streamed so that a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(autostartFolder(c.config, c.home), c.folder) << c.config << " " << c.home;
}

// Any reserved character forces double quotes. Inside them, a quote, dollar, backtick or backslash
// gets a backslash, and then every backslash is doubled again. For example, /a$b`c becomes
// "/a\\$b\\`c", and % is doubled to %%.
TEST(AutostartEntry, ExecArgumentQuotesAndEscapesAsTheSpecificationAsks) {
  struct Case {
    const char* path;
    const char* argument;
  };
  const Case cases[] = {
      {"/usr/bin/nook", "/usr/bin/nook"}, {"/opt/nook hush/nook", "\"/opt/nook hush/nook\""},
      {"/a\"b", "\"/a\\\\\"b\""},         {"/a$b`c", "\"/a\\\\$b\\\\`c\""},
      {"/a\\b", "\"/a\\\\\\\\b\""},       {"/100%/nook", "\"/100%%/nook\""},
  };
  for (const Case& c : cases) EXPECT_EQ(execArgument(c.path), c.argument) << c.path;
  // A newline in the path would start a new key line in the entry, so it is rejected rather than
  // quoted.
  EXPECT_THROW(execArgument("/a\nExec=/bin/sh"), std::invalid_argument);
}

// The keys come in a fixed order, each line ending in a newline, and Exec carries the execArgument
// form of the path.
TEST(AutostartEntry, TextIsADesktopEntryThatStartsTheProgram) {
  EXPECT_EQ(autostartEntryText("/usr/bin/nook", "NookHush"),
            "[Desktop Entry]\nType=Application\nName=NookHush\nExec=/usr/bin/nook\nTerminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
}

class AutostartFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes that run side by side from sharing a
    // folder.
    folder_ = fs::temp_directory_path() / ("nook-autostart-" + std::to_string(::getpid()));
    // Removing first clears anything left by an earlier run that stopped before TearDown.
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Reads the whole file as bytes; a missing file gives an empty string.
  static std::string read(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path folder_;
};

// The autostart folder does not exist at first, so the first write has to create it, and the
// second write replaces the content.
TEST_F(AutostartFiles, WrittenInAFolderMadeOnDemandAndRemoved) {
  const fs::path entry = folder_ / "autostart" / "me.brindle.nook.desktop";
  EXPECT_FALSE(autostartEntryPresent(entry));
  writeAutostartEntry(entry, "first\n");
  writeAutostartEntry(entry, "second\n");
  EXPECT_TRUE(autostartEntryPresent(entry));
  EXPECT_EQ(read(entry), "second\n");
  // Exactly one entry in the folder shows that the replacing write leaves no temporary file beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator(entry.parent_path()), fs::directory_iterator()), 1)
      << "no partial file is left behind";
  removeAutostartEntry(entry);
  EXPECT_FALSE(autostartEntryPresent(entry));
  EXPECT_NO_THROW(removeAutostartEntry(entry)) << "removing what is not there is fine";
}

// A symlink at the entry path is swapped for a regular file, so the target keeps its text.
// Removing a link deletes only the link.
TEST_F(AutostartFiles, ALinkAtTheEntryIsReplacedNeverFollowed) {
  const fs::path target = folder_ / "elsewhere.txt";
  const fs::path entry = folder_ / "autostart" / "me.brindle.nook.desktop";
  fs::create_directories(entry.parent_path());
  std::ofstream(target) << "precious\n";
  fs::create_symlink(target, entry);
  writeAutostartEntry(entry, "entry\n");
  EXPECT_EQ(read(target), "precious\n");
  EXPECT_FALSE(fs::is_symlink(entry));
  EXPECT_EQ(read(entry), "entry\n");

  fs::remove(entry);
  fs::create_symlink(target, entry);
  removeAutostartEntry(entry);
  EXPECT_TRUE(fs::exists(target)) << "removing takes the link, not what it points to";
}

// A regular file stands where the folder must be created, so creating the folder fails and is
// reported as runtime_error.
TEST_F(AutostartFiles, AnUnwritableFolderIsReported) {
  fs::create_directories(folder_);
  std::ofstream(folder_ / "autostart") << "a file where the folder should be\n";
  EXPECT_THROW(writeAutostartEntry(folder_ / "autostart" / "me.brindle.nook.desktop", "entry\n"), std::runtime_error);
}

// ASSERT stops the test before an empty optional would be dereferenced.
TEST(AutostartEntry, TheRunningProgramIsAnAbsolutePath) {
  const auto program = runningProgram();
  ASSERT_TRUE(program);
  EXPECT_TRUE(program->is_absolute());
  EXPECT_EQ(program->filename(), "nook_platform_tests");
}

}  // namespace
}  // namespace nook::platform
