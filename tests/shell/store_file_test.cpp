/*
 * Tests StoreFile, which keeps string keys mapped to JSON values in one file. load reads the file:
 * a missing file gives an empty store, and a damaged or unreadable one is moved aside under a
 * timestamped name. set changes memory only, save hands a snapshot to a background writer that
 * goes through a temporary file beside the target, and flush waits for that write. trouble reports
 * the set-aside name and the last write failure. A failed write is kept and tried again later, so
 * several tests poll trouble until it clears.
 */
#include "shell/store_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace nook {
namespace {

class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per process and per test, cleared first so leftovers cannot affect the result.
    folder_ =
        std::filesystem::temp_directory_path() / ("nook-store-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Reads a whole file as text; a file that cannot be opened gives an empty string.
  std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the folder that begin with `prefix`.
  std::vector<std::string> namesStartingWith(const std::string& prefix) {
    std::vector<std::string> names;
    // rfind from position 0 can only match at the start, so this keeps names that begin with the
    // prefix.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().filename().string());
    // Sorted so the result does not depend on the order the directory lists its entries.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path folder_;
};

TEST_F(StoreFileTest, AMissingFileIsAnEmptyStoreAndSavingCreatesTheFolder) {
  // Neither the data folder nor the file exists yet; load leaves the store empty and save must
  // create the folder.
  StoreFile store(folder_ / "data" / "game.json");
  store.load();
  EXPECT_TRUE(store.values().empty());
  store.set("nook.save", "{\"room\":\"nook\"}");
  store.save();
  // flush waits for the background write, so the file can be reread straight after.
  store.flush();

  StoreFile again(folder_ / "data" / "game.json");
  again.load();
  ASSERT_NE(again.find("nook.save"), nullptr);
  EXPECT_EQ(*again.find("nook.save"), "{\"room\":\"nook\"}");
  // After a successful write the temporary file is gone.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "data" / "game.json.tmp"));
  EXPECT_EQ(again.trouble().setAside, "");
  EXPECT_EQ(again.trouble().unwritable, "");
}

TEST_F(StoreFileTest, PreviousContentSurvivesAFailedWriteAndTheWriteIsTriedAgain) {
  // The 20 ms argument makes the retry come quickly, so the wait below stays short.
  StoreFile store(folder_ / "game.json", std::chrono::milliseconds(20));
  store.load();
  store.set("nook.settings", "old");
  store.save();
  store.flush();
  const std::string before = contents(folder_ / "game.json");

  // The temporary file cannot be created: its name is taken by a folder.
  std::filesystem::create_directories(folder_ / "game.json.tmp");
  store.set("nook.settings", "new");
  store.save();
  store.flush();
  // The failure is reported and the earlier file is left byte for byte as it was.
  EXPECT_NE(store.trouble().unwritable, "");
  EXPECT_EQ(contents(folder_ / "game.json"), before);

  // Once the way is clear the kept snapshot is written without another save being asked for.
  std::filesystem::remove(folder_ / "game.json.tmp");
  // Polls up to 500 times, 10 ms apart, for the background retry to clear the report.
  for (int i = 0; i < 500 && !store.trouble().unwritable.empty(); ++i) ::usleep(10'000);
  EXPECT_EQ(store.trouble().unwritable, "");
  StoreFile reread(folder_ / "game.json");
  reread.load();
  ASSERT_NE(reread.find("nook.settings"), nullptr);
  EXPECT_EQ(*reread.find("nook.settings"), "new");
}

TEST_F(StoreFileTest, AFolderThatCannotBeCreatedIsReported) {
  std::filesystem::create_directories(folder_);
  // A plain file where a folder is needed makes creating the folder fail.
  std::ofstream(folder_ / "blocker") << "a file, not a folder";
  StoreFile store(folder_ / "blocker" / "game.json");
  store.set("k", "v");
  store.save();
  store.flush();
  EXPECT_NE(store.trouble().unwritable.find("cannot create"), std::string::npos) << store.trouble().unwritable;
  // Called directly, writeFileAtomically reports the same failure by throwing runtime_error.
  EXPECT_THROW(writeFileAtomically(folder_ / "blocker" / "game.json", "{}"), std::runtime_error);
}

TEST_F(StoreFileTest, AnUnreadableStoreIsSetAsideAndAFreshStoreSavesAgain) {
  // JSON nested 200,000 levels deep, so that a nesting limit in the parser counts as damage and
  // the file is set aside like the other cases.
  const std::string deep = R"({"nook.save": 1, "x": )" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
    std::string kept;  // the damaged file's bytes, for files
  };
  // Returns a function that replaces the file's contents with the given text.
  auto writing = [](std::string text) {
    return [text](const std::filesystem::path& path) { std::ofstream(path, std::ios::trunc) << text; };
  };
  // Each case damages game.json a different way: cut short, not an object, empty, nested too deep,
  // invalid UTF-8, or a folder in place of the file.
  const Case cases[] = {
      {"truncated", writing("{\"nook.save\": "), "{\"nook.save\": "},
      {"not an object", writing("[1, 2]"), "[1, 2]"},
      {"empty", writing(""), ""},
      {"nested too deep", writing(deep), deep},
      {"not UTF-8 text", writing("{\"k\": \"\xff\"}"), "{\"k\": \"\xff\"}"},
      {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directories(path / "inside"); }, ""},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder, so only this case's set-aside file can match below.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    c.damage(folder_ / "game.json");
    StoreFile store(folder_ / "game.json");
    store.load();
    EXPECT_TRUE(store.values().empty()) << c.what;
    const std::vector<std::string> aside = namesStartingWith("game.json.broken-");
    ASSERT_EQ(aside.size(), 1u) << c.what;
    // The set-aside name is the file name, then ".broken-", then a UTC stamp of date and time.
    EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(game\.json\.broken-\d{8}T\d{6}Z)"))) << aside[0];
    EXPECT_EQ(store.trouble().setAside, aside[0]) << c.what;
    if (std::filesystem::is_regular_file(folder_ / aside[0])) {
      // Read permission is set before comparing bytes, so the comparison does not depend on the
      // mode the set-aside file was left with.
      std::filesystem::permissions(folder_ / aside[0], std::filesystem::perms::owner_read);
      EXPECT_EQ(contents(folder_ / aside[0]), c.kept) << c.what;
    } else {
      // A folder that is set aside keeps its contents.
      EXPECT_TRUE(std::filesystem::exists(folder_ / aside[0] / "inside")) << c.what;
    }

    // After the damaged file is moved aside, a save writes a fresh file under the original name,
    // and rereading it finds nothing to set aside.
    store.set("nook.save", "fresh");
    store.save();
    store.flush();
    EXPECT_EQ(store.trouble().unwritable, "") << c.what;
    StoreFile reread(folder_ / "game.json");
    reread.load();
    ASSERT_NE(reread.find("nook.save"), nullptr) << c.what;
    EXPECT_EQ(*reread.find("nook.save"), "fresh") << c.what;
    EXPECT_EQ(reread.trouble().setAside, "") << c.what;
  }
}

// File permissions bind only a user without root's rights, so the checks that need them run in
// a child process that gives those rights up. The check answers what went wrong, "" when nothing.
std::string withoutRootRights(const std::filesystem::path& folder, const std::function<std::string()>& check) {
  // The pipe carries the child's failure text back to the parent.
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe";
  // The code uses the id it names nobody as both user and group.
  constexpr uid_t nobody = 65534;
  // Under root, ownership of the folder and everything in it is handed to that user first, so the
  // child can still use them once it has dropped root's rights. lchown changes links themselves,
  // not what they point to.
  if (::getuid() == 0) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (::lchown(entry.path().c_str(), nobody, nobody) != 0) return "cannot hand over " + entry.path().string();
    if (::chown(folder.c_str(), nobody, nobody) != 0) return "cannot hand over the folder";
  }
  const pid_t child = ::fork();
  // In the child, the group is dropped before the user, since without root's rights the group can
  // no longer be changed. _exit skips exit handlers and static destructors, so the child does not
  // run the parent's cleanup again.
  if (child == 0) {
    ::close(pipe[0]);
    std::string failure;
    if (::getuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) failure = "cannot drop root's rights";
    if (failure.empty()) failure = check();
    if (!failure.empty() && ::write(pipe[1], failure.data(), failure.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string failure;
  char buffer[256];
  // Reads until end of file, which comes once the child has exited; the parent closed its own
  // write end above, or this read would never end.
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    failure.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that crashed or exited with a nonzero status adds a note to whatever text it sent.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failure += " (the check did not finish)";
  return failure;
}

// Returns the message from the enclosing lambda when the condition fails. It is a bare if with no
// else, so it must stand alone as a statement.
#define CHECK_THAT(condition, message) \
  if (!(condition)) return std::string(message)

TEST_F(StoreFileTest, AnUnreadableFileIsSetAsideAndKept) {
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / "game.json") << R"({"nook.save": "kept"})";
  // With no permissions at all, a user without root's rights cannot read the file.
  std::filesystem::permissions(folder_ / "game.json", std::filesystem::perms::none);
  EXPECT_EQ(withoutRootRights(folder_,
                              [&] {
                                StoreFile store(folder_ / "game.json");
                                store.load();
                                // An unreadable file is handled like a damaged one: no values, set
                                // aside, and a later save still writes a new file.
                                CHECK_THAT(store.values().empty(), "values were read");
                                CHECK_THAT(!store.trouble().setAside.empty(), "not set aside");
                                store.set("nook.save", "fresh");
                                store.save();
                                store.flush();
                                CHECK_THAT(store.trouble().unwritable.empty(), store.trouble().unwritable);
                                return std::string();
                              }),
            "");
  const std::vector<std::string> aside = namesStartingWith("game.json.broken-");
  ASSERT_EQ(aside.size(), 1u);
  // The set-aside copy keeps the original text, and the target now holds the new save.
  EXPECT_EQ(contents(folder_ / aside[0]), R"({"nook.save": "kept"})");
  EXPECT_NE(contents(folder_ / "game.json").find("fresh"), std::string::npos);
}

TEST_F(StoreFileTest, ADamagedStoreThatCannotBeMovedAsideIsNeverWrittenOver) {
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / "game.json") << "{\"nook.save\": ";
  // Read and execute without write: the folder can be listed and its files opened, but nothing can
  // be renamed or created in it.
  const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec;
  EXPECT_EQ(withoutRootRights(folder_,
                              [&] {
                                std::filesystem::permissions(folder_, readOnly);
                                StoreFile store(folder_ / "game.json");
                                store.load();
                                // In the read-only folder the damaged file cannot be moved, so
                                // nothing is reported as set aside.
                                CHECK_THAT(store.trouble().setAside.empty(), "set aside in a read-only folder");
                                store.set("nook.save", "fresh");
                                // There is no flush before this check, so the refusal to write
                                // over the unmoved damaged file is already reported when save
                                // returns.
                                store.save();
                                CHECK_THAT(store.trouble().unwritable.find("cannot move") != std::string::npos,
                                           "not reported: " + store.trouble().unwritable);

                                // Once the folder can be written again the next save sets the file
                                // aside, then writes.
                                std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
                                // With write access back, this save moves the damaged file aside
                                // and then writes.
                                store.save();
                                store.flush();
                                CHECK_THAT(store.trouble().unwritable.empty(), store.trouble().unwritable);
                                CHECK_THAT(!store.trouble().setAside.empty(), "not set aside");
                                return std::string();
                              }),
            "");
  const std::vector<std::string> aside = namesStartingWith("game.json.broken-");
  ASSERT_EQ(aside.size(), 1u);
  // The damaged bytes survive unchanged in the set-aside copy.
  EXPECT_EQ(contents(folder_ / aside[0]), "{\"nook.save\": ");
}

TEST_F(StoreFileTest, AReadOnlyFolderIsReportedAndTheSaveIsKeptForLater) {
  std::filesystem::create_directories(folder_);
  const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec;
  EXPECT_EQ(withoutRootRights(folder_,
                              [&] {
                                std::filesystem::permissions(folder_, readOnly);
                                StoreFile store(folder_ / "game.json", std::chrono::milliseconds(20));
                                store.load();
                                store.set("nook.settings", "chosen");
                                store.save();
                                // The write fails because the folder is read-only, and the
                                // snapshot is kept for a later try.
                                store.flush();
                                CHECK_THAT(!store.trouble().unwritable.empty(), "the failed write was not reported");
                                std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
                                // Permissions are restored first, then the test polls as before
                                // until the retry clears the report.
                                for (int i = 0; i < 500 && !store.trouble().unwritable.empty(); ++i) ::usleep(10'000);
                                CHECK_THAT(store.trouble().unwritable.empty(), "not written on a later try");
                                return std::string();
                              }),
            "");
  StoreFile reread(folder_ / "game.json");
  reread.load();
  ASSERT_NE(reread.find("nook.settings"), nullptr);
  EXPECT_EQ(*reread.find("nook.settings"), "chosen");
}

TEST_F(StoreFileTest, AStaleTemporaryFileIsRemovedAtLoad) {
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / "game.json") << R"({"nook.save": "whole"})";
  // A leftover temporary file holding a cut-off write.
  std::ofstream(folder_ / "game.json.tmp") << R"({"nook.save": "cut sh)";
  StoreFile store(folder_ / "game.json");
  store.load();
  // load deletes the leftover temporary file and keeps the value from the complete file.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "game.json.tmp"));
  ASSERT_NE(store.find("nook.save"), nullptr);
  EXPECT_EQ(*store.find("nook.save"), "whole");
}

TEST_F(StoreFileTest, TheLatestOfManySavesIsWhatEndsOnDisk) {
  {
    StoreFile store(folder_ / "game.json");
    store.load();
    // A 4 MiB value makes every snapshot large, so the 50 saves can be asked for while earlier
    // writes are still running; only the last count has to end up on disk.
    store.set("big", std::string(4 << 20, 'x'));
    for (int i = 0; i < 50; ++i) {
      store.set("count", i);
      store.save();
    }
    // Leaving waits for the last snapshot.
  }
  StoreFile reread(folder_ / "game.json");
  reread.load();
  ASSERT_NE(reread.find("count"), nullptr);
  // 49 is the last value the loop set.
  EXPECT_EQ(*reread.find("count"), 49);
  EXPECT_EQ(reread.find("big")->get<std::string>().size(), 4u << 20);
}

TEST(StoreText, IsOneObjectWithAMemberPerLineAndSurvivesBadText) {
  StoreValues values;
  // An empty store is written as an empty object followed by a newline.
  EXPECT_EQ(storeText(values), "{}\n");
  values["b"] = std::make_shared<const nlohmann::json>("x\"y");
  values["a"] = std::make_shared<const nlohmann::json>(std::string("\xff"));
  // Keys come out sorted whatever the insertion order, one member per line with two-space indent
  // and escaped quotes. The invalid byte is replaced by the bytes shown instead of failing the
  // write.
  EXPECT_EQ(storeText(values), "{\n  \"a\": \"\xef\xbf\xbd\",\n  \"b\": \"x\\\"y\"\n}\n");
}

TEST(BrokenName, StampsTheUtcTime) {
  // The seconds count is formatted in UTC as date, "T", time and "Z", appended after ".broken-".
  EXPECT_EQ(brokenName("game.json", std::chrono::system_clock::time_point(std::chrono::seconds(1748833445))),
            "game.json.broken-20250602T030405Z");
}

}  // namespace
}  // namespace nook
