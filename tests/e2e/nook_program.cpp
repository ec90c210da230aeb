#include "nook_program.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace nook::testing {

namespace fs = std::filesystem;

NookProgram::NookProgram(const fs::path& dataDir) {
  const std::string binary = NOOK_BINARY_DIR "/bin/nook";
  if (!fs::exists(binary)) return;
  fs::create_directories(dataDir);
  child_.emplace(binary, std::vector<std::string>{"--headless", "--automation", "--data-dir", dataDir.string(),
                                                  "--api-base", "http://127.0.0.1:9/api"});
}

Json NookProgram::ask(const std::string& call, Json args, int timeoutMs) {
  const int id = ++lastId_;
  EXPECT_TRUE(child_->writeLine(Json{{"id", id}, {"call", call}, {"args", std::move(args)}}.dump()));
  for (;;) {
    std::optional<std::string> line = child_->readLine(timeoutMs);
    if (!line) {
      ADD_FAILURE() << "no answer to " << call;
      return Json{{"ok", false}, {"error", "no answer"}};
    }
    Json answer = Json::parse(*line, nullptr, false);
    if (!answer.is_discarded() && answer["id"] == id) return answer;
  }
}

Json NookProgram::value(const std::string& call, Json args, int timeoutMs) {
  Json answer = ask(call, std::move(args), timeoutMs);
  EXPECT_EQ(answer["ok"], true) << call << ": " << answer.dump().substr(0, 300);
  return answer["value"];
}

bool NookProgram::waitUntilRunning() {
  Json ready = ask("next", Json::array({"boot", Json{{"phase", "ready"}}, 0}), bootTimeoutMs);
  Json drawn = ask("next", Json::array({"rendered", Json::object(), 0}), bootTimeoutMs);
  return ready["ok"] == true && drawn["ok"] == true;
}

void NookProgram::press(double x, double y) {
  value("input", Json::array({Json{{"type", "pointerdown"}, {"x", x}, {"y", y}}}));
  value("input", Json::array({Json{{"type", "pointerup"}, {"x", x}, {"y", y}}}));
}

void NookProgram::doubleTap(double x, double y) {
  Json down{{"type", "pointerdown"}, {"x", x}, {"y", y}};
  Json up{{"type", "pointerup"}, {"x", x}, {"y", y}};
  value("input", Json::array({Json::array({down, up, down, up})}));
}

void NookProgram::key(const std::string& name, bool shift) {
  value("input", Json::array({Json{{"type", "key"}, {"key", name}, {"shift", shift}}}));
}

void NookProgram::drag(double x, double y, double dx, double dy) {
  value("input", Json::array({Json{{"type", "pointerdown"}, {"x", x}, {"y", y}}}));
  for (int step = 1; step <= 4; ++step)
    value("input", Json::array({Json{{"type", "pointermove"}, {"x", x + dx * step / 4}, {"y", y + dy * step / 4}}}));
  value("input", Json::array({Json{{"type", "pointerup"}, {"x", x + dx}, {"y", y + dy}}}));
}

TemporaryFolder::TemporaryFolder(const std::string& name)
    : path_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace nook::testing
