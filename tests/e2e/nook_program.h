// The real program started headless with automation, in its own data folder, for end-to-end
// tests: requests go out as JSON lines and each answer is matched by its id. Nothing listens
// on the discard port, so the update check fails at once instead of reaching the public host.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "child_process.h"
#include "core/json.h"

namespace nook::testing {

class NookProgram {
 public:
  static constexpr int bootTimeoutMs = 60000;  // the whole bundle is validated on a slow machine
  static constexpr int answerTimeoutMs = 20000;

  // Starts the program on `dataDir` (made when missing; kept, so a second program sees what
  // the first stored). When the binary was not built nothing starts and the test fails.
  explicit NookProgram(const std::filesystem::path& dataDir);

  bool started() const { return child_.has_value(); }
  ChildProcess& process() { return *child_; }
  // One request; the answer object ({"ok":..., "value"/"error"}), or a failed answer on timeout.
  Json ask(const std::string& call, Json args = Json::array(), int timeoutMs = answerTimeoutMs);
  // The answer's value, failing the test when the request failed.
  Json value(const std::string& call, Json args = Json::array(), int timeoutMs = answerTimeoutMs);
  // Waits for the boot to be ready and the first picture drawn.
  bool waitUntilRunning();
  // Asks for the state until `holds` is true of it or `timeoutMs` passed; answers the last state.
  template <typename Predicate>
  Json stateWhen(Predicate holds, int timeoutMs = answerTimeoutMs);
  // Waits until the program's own clock, which its animations run on, has moved on by at least
  // `ms`, counted in frames drawn after the call: a loaded machine draws fewer frames a second
  // and so waits longer, never too little. Fails the test when the frames stop coming.
  void waitProgramMs(double ms);

  // Synthetic input on the real input path.
  void press(double x, double y);      // down and up at one point
  void doubleTap(double x, double y);  // two presses in one turn of the program's loop
  // A press at one point and then at another, both in one turn of the program's loop, so no
  // animation time passes between them however slow the machine is.
  void pressThenPress(double x1, double y1, double x2, double y2);
  void key(const std::string& name, bool shift = false);
  void drag(double x, double y, double dx, double dy);

 private:
  std::optional<ChildProcess> child_;
  int lastId_ = 0;
};

// A sheet slides in, slides out and springs back in 300 ms of the program's clock.
inline constexpr double sheetSlideMs = 300;

// The whole of a file as bytes; empty when it cannot be read.
std::string fileContents(const std::filesystem::path& path);

// A fresh data folder under the temporary directory, removed when this goes.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& name);
  ~TemporaryFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

template <typename Predicate>
Json NookProgram::stateWhen(Predicate holds, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  Json state = value("state");
  while (!holds(state) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    state = value("state");
  }
  return state;
}

}  // namespace nook::testing
