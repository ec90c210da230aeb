// The real program, headless, driven over its automation interface as a child process: the
// bus and state calls answer before any content starts, room members refuse politely, a bad
// line gets an error answer, and closing standard input ends the program with status 0.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "core/json.h"
#include "nook_program.h"
#include "silent_server.h"

namespace nook {
namespace {
namespace fs = std::filesystem;

using testing::NookProgram;

// The content server never answers, so the update check holds the boot in "checking" for its
// 2500 ms limit: long enough to ask the room members before any room exists.
struct Program {
  testing::SilentServer server;
  fs::path dataDir;
  std::optional<testing::ChildProcess> child;

  Program() {
    std::string binary = NOOK_BINARY_DIR "/bin/nook";
    if (!fs::exists(binary)) {
      ADD_FAILURE() << binary << " is missing: build the target nook before the end-to-end tests";
      return;
    }
    dataDir = fs::temp_directory_path() / ("nook-e2e-" + std::to_string(::getpid()));
    fs::create_directories(dataDir);
    child.emplace(binary, std::vector<std::string>{"--headless", "--automation", "--data-dir", dataDir.string(),
                                                   "--api-base", server.apiBase()});
  }
  ~Program() {
    child.reset();
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }

  // Sends a request and answers the reply with the same id (skipping others).
  Json ask(int id, const std::string& call, Json args = Json::array(), int timeoutMs = NookProgram::answerTimeoutMs) {
    EXPECT_TRUE(child->writeLine(Json{{"id", id}, {"call", call}, {"args", args}}.dump()));
    return answerFor(id, timeoutMs);
  }
  Json answerFor(const Json& id, int timeoutMs = NookProgram::answerTimeoutMs) {
    for (;;) {
      std::optional<std::string> line = child->readLine(timeoutMs);
      if (!line) {
        ADD_FAILURE() << "no answer for request " << id.dump();
        return nullptr;
      }
      Json answer = Json::parse(*line, nullptr, false);
      if (answer.is_discarded()) {
        ADD_FAILURE() << "the program wrote a line that is not JSON: " << *line;
        return nullptr;
      }
      if (answer["id"] == id) return answer;
    }
  }
};

TEST(AutomationEndToEnd, AnswersBeforeTheGameRuns) {
  Program program;
  ASSERT_TRUE(program.child);

  Json state = program.ask(1, "state");
  ASSERT_EQ(state["ok"], true) << state.dump();
  std::string phase = state["value"]["phase"];
  EXPECT_TRUE(phase == "checking" || phase == "failed") << phase;

  Json seq = program.ask(2, "seq");
  ASSERT_TRUE(seq["value"].is_number()) << seq.dump();
  EXPECT_GE(seq["value"].get<int>(), 1);  // the first "boot" signal

  Json since = program.ask(3, "since", {0});
  ASSERT_TRUE(since["value"].is_array()) << since.dump();
  ASSERT_FALSE(since["value"].empty());
  EXPECT_EQ(since["value"][0]["seq"], 1);
  EXPECT_EQ(since["value"][0]["signal"]["kind"], "boot");
  EXPECT_EQ(since["value"][0]["signal"]["phase"], "checking");

  Json next = program.ask(4, "next", {"boot", {{"phase", "checking"}}, 0});
  EXPECT_EQ(next["value"]["seq"], 1) << next.dump();

  Json advance = program.ask(5, "advance", {1});
  EXPECT_EQ(advance, Json({{"id", 5}, {"ok", false}, {"error", "the game is not running yet"}}));

  ASSERT_TRUE(program.child->writeLine("{not json"));
  Json malformed = program.answerFor(nullptr);
  EXPECT_EQ(malformed["ok"], false);
  EXPECT_EQ(program.ask(6, "seq")["ok"], true);  // still running

  program.child->closeInput();
  EXPECT_EQ(program.child->waitForExit(10000), 0);
}

// Without content the boot retries once and ends on the failure screen; with content it ends
// ready. Either way the "boot" signals follow the attempt rules.
TEST(AutomationEndToEnd, TheBootEndsReadyOrOnTheFailureScreen) {
  Program program;
  ASSERT_TRUE(program.child);
  // Each "boot" signal in turn, until one leaves "checking".
  Json phases = Json::array();
  int id = 1;
  std::uint64_t after = 0;
  while (phases.empty() || (phases.back() == "checking" && phases.size() < 10)) {
    Json next = program.ask(id++, "next", {"boot", Json::object(), after}, NookProgram::bootTimeoutMs);
    ASSERT_EQ(next["ok"], true) << "boot phases so far: " << phases.dump() << ", then " << next.dump();
    after = next["value"]["seq"].get<std::uint64_t>();
    phases.push_back(next["value"]["signal"]["phase"]);
  }
  ASSERT_FALSE(phases.empty());
  if (phases.back() == "failed") {
    EXPECT_EQ(phases, Json({"checking", "checking", "failed"}));
    EXPECT_EQ(program.ask(id++, "state")["value"]["phase"], "failed");
  } else {
    EXPECT_EQ(phases.back(), "ready") << phases.dump();
    EXPECT_EQ(phases[0], "checking");
  }
}

}  // namespace
}  // namespace nook
