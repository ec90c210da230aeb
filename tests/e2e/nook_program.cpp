/*
 * Drives the real program through ChildProcess. Each request is one JSON line carrying a fresh id,
 * and lines are read until the answer with that id arrives; value then unwraps that answer. The
 * input helpers send pointer and key events through the "input" call. waitProgramMs counts the
 * frames the program reports. TemporaryFolder names folders after the test process's pid and
 * clears any leftover of that name.
 */
#include "nook_program.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <gtest/gtest.h>

namespace nook::testing {

namespace fs = std::filesystem;

NookProgram::NookProgram(const fs::path& dataDir) {
  const std::string binary = NOOK_BINARY_DIR "/bin/nook";
  if (!fs::exists(binary)) {
    // On this path child_ stays empty, and every request dereferences it, so callers check
    // started() first.
    ADD_FAILURE() << binary << " is missing: build the target nook before the end-to-end tests";
    return;
  }
  fs::create_directories(dataDir);
  child_.emplace(binary, std::vector<std::string>{"--headless", "--automation", "--data-dir", dataDir.string(),
                                                  "--api-base", "http://127.0.0.1:9/api"});
}

Json NookProgram::ask(const std::string& call, Json args, int timeoutMs) {
  // Ids rise from 1 for each program, so a late answer to an earlier timed-out request carries an
  // old id and is skipped.
  const int id = ++lastId_;
  EXPECT_TRUE(child_->writeLine(Json{{"id", id}, {"call", call}, {"args", std::move(args)}}.dump()));
  for (;;) {
    std::optional<std::string> line = child_->readLine(timeoutMs);
    if (!line) {
      ADD_FAILURE() << "no answer to " << call;
      return Json{{"ok", false}, {"error", "no answer"}};
    }
    // Parsing does not throw; a line that is not JSON, or that carries another id, is skipped.
    // Each read gets the full timeoutMs, so many skipped lines can stretch the total wait.
    Json answer = Json::parse(*line, nullptr, false);
    if (!answer.is_discarded() && answer["id"] == id) return answer;
  }
}

Json NookProgram::value(const std::string& call, Json args, int timeoutMs) {
  Json answer = ask(call, std::move(args), timeoutMs);
  // The failure message is cut to 300 characters of the answer.
  EXPECT_EQ(answer["ok"], true) << call << ": " << answer.dump().substr(0, 300);
  return answer["value"];
}

bool NookProgram::waitUntilRunning() {
  // Both waits get bootTimeoutMs, and readiness is asked before the first drawn picture.
  Json ready = ask("next", Json::array({"boot", Json{{"phase", "ready"}}, 0}), bootTimeoutMs);
  Json drawn = ask("next", Json::array({"rendered", Json::object(), 0}), bootTimeoutMs);
  return ready["ok"] == true && drawn["ok"] == true;
}

void NookProgram::waitProgramMs(double ms) {
  // The program draws at most one frame per 1/60 s, and right after a late frame at most one
  // more at once, so n frames begun after this call span at least n - 2 intervals. Frames and
  // requests take turns on the program's one thread: every frame counted after the record
  // restarts began after this call.
  const auto frames = static_cast<std::size_t>(std::ceil(ms * 60 / 1000)) + 2;
  // Passing true restarts the program's frame record, so the counts below start from this call.
  // For example, 300 ms needs ceil(18) + 2 = 20 frames.
  value("frameTimes", Json::array({true}));
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerTimeoutMs);
  for (;;) {
    const Json times = value("frameTimes");
    const std::size_t drawn = times.is_object() ? times.value("count", std::size_t{0}) : 0;
    if (drawn >= frames) return;
    // The limit covers the whole wait, not each frame.
    if (std::chrono::steady_clock::now() > until) {
      ADD_FAILURE() << "only " << drawn << " of " << frames << " frames were drawn";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void NookProgram::press(double x, double y) {
  // Down and up go out as two requests, so frames may run between them; pressThenPress instead
  // sends all four events in one call.
  value("input", Json::array({Json{{"type", "pointerdown"}, {"x", x}, {"y", y}}}));
  value("input", Json::array({Json{{"type", "pointerup"}, {"x", x}, {"y", y}}}));
}

void NookProgram::doubleTap(double x, double y) { pressThenPress(x, y, x, y); }

void NookProgram::pressThenPress(double x1, double y1, double x2, double y2) {
  auto pointer = [](const char* type, double x, double y) { return Json{{"type", type}, {"x", x}, {"y", y}}; };
  value("input", Json::array({Json::array({pointer("pointerdown", x1, y1), pointer("pointerup", x1, y1),
                                           pointer("pointerdown", x2, y2), pointer("pointerup", x2, y2)})}));
}

void NookProgram::key(const std::string& name, bool shift) {
  value("input", Json::array({Json{{"type", "key"}, {"key", name}, {"shift", shift}}}));
}

void NookProgram::drag(double x, double y, double dx, double dy) {
  value("input", Json::array({Json{{"type", "pointerdown"}, {"x", x}, {"y", y}}}));
  // The move goes in four equal steps: a dx of 160 moves to x+40, x+80, x+120 and x+160 before the
  // release there.
  for (int step = 1; step <= 4; ++step)
    value("input", Json::array({Json{{"type", "pointermove"}, {"x", x + dx * step / 4}, {"y", y + dy * step / 4}}}));
  value("input", Json::array({Json{{"type", "pointerup"}, {"x", x + dx}, {"y", y + dy}}}));
}

std::string fileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TemporaryFolder::TemporaryFolder(const std::string& name)
    : path_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
  std::error_code ignored;
  // Errors are ignored. The folder is not created here; NookProgram creates it.
  fs::remove_all(path_, ignored);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace nook::testing
