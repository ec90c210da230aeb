// The real program over a damaged store file and on a system without fonts: it starts, says
// what happened in words, keeps the damaged file and saves again.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/json.h"
#include "core/json_read.h"
#include "nook_program.h"

namespace nook {
namespace {
using testing::fileContents;
using testing::NookProgram;
using testing::TemporaryFolder;

std::vector<std::filesystem::path> setAside(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("game.json.broken-", 0) == 0) found.push_back(entry.path());
  return found;
}

TEST(DamagedStoreEndToEnd, IsSetAsideToldOnceAndSavingWorksAgain) {
  TemporaryFolder data("nook-damaged-store");
  const std::string damaged = R"({"nook.settings": "{\"time\":\"night\"}", "nook.save": )";
  std::filesystem::create_directories(data.path());
  std::ofstream(data.path() / "game.json") << damaged;
  {
    NookProgram program(data.path());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilRunning());
    const Json state = program.stateWhen([](const Json& s) { return !s["notice"].is_null(); });
    EXPECT_EQ(state["notice"], "store.setAside");
    ASSERT_FALSE(state["tipBox"].is_null()) << "the notice shows on the tip card";

    // Its button puts it away for good; the tips come after it.
    const Json box = state["tipBox"];
    program.waitProgramMs(400);
    const Json button = program.value("state")["tipBox"];
    program.press(button["x"].get<double>() + button["width"].get<double>() - 30,
                  button["y"].get<double>() + button["height"].get<double>() / 2);
    const Json after = program.stateWhen([](const Json& s) { return s["notice"].is_null(); });
    EXPECT_TRUE(after["notice"].is_null()) << box.dump();
  }
  const auto aside = setAside(data.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(fileContents(aside[0]), damaged) << "the damaged file is kept as it was";
  const std::optional<Json> fresh = parseJsonLimited(fileContents(data.path() / "game.json"));
  ASSERT_TRUE(fresh && fresh->is_object()) << "a fresh store was written";
  EXPECT_TRUE(fresh->contains("nook.save"));

  // The next start finds a sound store and has nothing to say.
  NookProgram again(data.path());
  ASSERT_TRUE(again.started());
  ASSERT_TRUE(again.waitUntilRunning());
  again.waitProgramMs(1500);
  EXPECT_TRUE(again.value("state")["notice"].is_null());
  EXPECT_EQ(setAside(data.path()).size(), 1u);
}

TEST(DamagedStoreEndToEnd, AStoreThatCannotBeWrittenIsToldAndTheProgramRuns) {
  TemporaryFolder data("nook-unwritable-store");
  // The store's temporary file cannot be made: its name is taken by a folder.
  std::filesystem::create_directories(data.path() / "game.json.tmp" / "blocker");
  NookProgram program(data.path());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.waitUntilRunning());
  const Json state = program.stateWhen([](const Json& s) { return !s["notice"].is_null(); });
  EXPECT_EQ(state["notice"], "store.unwritable");
  EXPECT_FALSE(state["bar"].is_null());
}

// Points fontconfig at a configuration without fonts for the programs started while it lives.
class NoSystemFonts {
 public:
  explicit NoSystemFonts(const std::filesystem::path& folder) : file_(folder / "no-fonts.conf") {
    if (const char* old = std::getenv("FONTCONFIG_FILE")) previous_ = old;
    std::ofstream(file_) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    ::setenv("FONTCONFIG_FILE", file_.c_str(), 1);
  }
  ~NoSystemFonts() {
    if (previous_)
      ::setenv("FONTCONFIG_FILE", previous_->c_str(), 1);
    else
      ::unsetenv("FONTCONFIG_FILE");
  }

 private:
  std::filesystem::path file_;
  std::optional<std::string> previous_;
};

TEST(NoFontsEndToEnd, TheInterfaceIsThereAndShowsText) {
  TemporaryFolder data("nook-no-fonts");
  NoSystemFonts none(data.path());
  NookProgram program(data.path());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.waitUntilRunning());
  const Json state = program.stateWhen([](const Json& s) { return !s["bar"].is_null() && !s["tipBox"].is_null(); });
  EXPECT_FALSE(state["bar"].is_null()) << "the bar's buttons are there";
  EXPECT_FALSE(state["tipBox"].is_null()) << "the first tip shows";
}

}  // namespace
}  // namespace nook
