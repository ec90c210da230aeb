// A child process with pipes to its standard input and output, for driving the real program.
// Every wait is bounded; the destructor kills a child that is still running.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace nook::testing {

class ChildProcess {
 public:
  // Starts `program` with `arguments`; throws std::runtime_error when it cannot.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Writes one line to the child's standard input; false when the child stopped reading.
  bool writeLine(const std::string& line);
  // The next line of the child's standard output, or none after `timeoutMs` or at its end.
  std::optional<std::string> readLine(int timeoutMs);
  void closeInput();
  // Ends the child at once with SIGKILL, as a crash or a power cut would, and waits for it.
  void killNow();
  // The exit status once the child ends within `timeoutMs`, else none (it is then killed).
  std::optional<int> waitForExit(int timeoutMs);

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffered_;
  bool exited_ = false;
};

}  // namespace nook::testing
