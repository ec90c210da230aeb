/*
 * Starts a program with its standard input and output joined to pipes, so a test can write lines
 * to it, read lines back within a deadline, and end it. The constructor wires the pipe ends.
 * readLine keeps any bytes after the first newline in buffered_ for the next call. waitForExit and
 * killNow both reap the child and set exited_, so the destructor only waits for, and then kills, a
 * child not yet reaped.
 */
#include "child_process.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include <sys/wait.h>

extern char** environ;

namespace nook::testing {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int toChild[2];
  int fromChild[2];
  // toChild carries the test's writes to the child's standard input; fromChild carries the child's
  // standard output back.
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child the parent's pipe ends are closed, so the child holds no writer of its own input
  // and sees end of input once closeInput runs.
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  std::vector<char*> argv;
  // argv[0] is the program path, and the list must end in nullptr; the pointers stay valid because
  // program and arguments outlive the spawn call.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int status = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends; while it held the write end of fromChild, read would never
  // return 0 after the child exits.
  close(toChild[0]);
  close(fromChild[1]);
  input_ = toChild[1];
  output_ = fromChild[0];
  // posix_spawn returns its error number instead of setting errno, hence strerror(status).
  if (status != 0) {
    close(input_);
    close(output_);
    throw std::runtime_error(std::string("could not start ") + program + ": " + std::strerror(status));
  }
  // A child that stops reading must not kill the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
  // Closing input first lets a child that reads until end of input finish within the 3 s wait.
  closeInput();
  if (!exited_ && pid_ > 0) {
    if (!waitForExit(3000)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  if (output_ >= 0) close(output_);
}

bool ChildProcess::writeLine(const std::string& line) {
  std::string data = line + "\n";
  std::size_t written = 0;
  while (written < data.size()) {
    ssize_t n = write(input_, data.data() + written, data.size() - written);
    // With SIGPIPE ignored, writing to a child that closed its input fails here instead of ending
    // the test. The loop resumes after partial writes.
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::string> ChildProcess::readLine(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Example: with buffered_ "a\nb", this returns "a" and keeps "b" for the next call.
    std::size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd ready{output_, POLLIN, 0};
    // A poll timeout or interruption loops back, so the deadline check decides when to give up.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[4096];
    ssize_t n = read(output_, chunk, sizeof chunk);
    // A read of 0 means the child closed its output; a partial line still in buffered_ is not
    // returned.
    if (n <= 0) return std::nullopt;
    buffered_.append(chunk, static_cast<std::size_t>(n));
  }
}

void ChildProcess::closeInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

void ChildProcess::killNow() {
  if (exited_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  exited_ = true;
}

std::optional<int> ChildProcess::waitForExit(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      // A child ended by a signal reports 128 plus its number; SIGKILL (9) gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // On timeout the child is killed and reaped, so no zombie is left.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  exited_ = true;
  return std::nullopt;
}

}  // namespace nook::testing
