// The standard input reader, its thread fed through a pipe put in place of standard input.
#include "app/input_reader.h"

#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace nook {
namespace {

TEST(InputReader, HandsOnEachLineOnTheMainThreadThenTheEndOnce) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  // Standard input now reads from the pipe; closing the first read end leaves standard input as
  // its only reader, so the writer closing pipe[1] is what brings end of file.
  ASSERT_GE(::dup2(pipe[0], STDIN_FILENO), 0);
  ::close(pipe[0]);

  EventLoop loop([] { return 0.0; });
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> lines;
  int closed = 0;
  InputReader reader(
      loop,
      [&](std::string line) {
        // The callbacks must run on the thread that calls runReady, not on the reader's own
        // thread.
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        lines.push_back(std::move(line));
      },
      [&] { ++closed; });

  std::thread writer([&] {
    // The long run of 'x' tests the cut, and "last" has no newline, so it tests a final
    // unterminated line.
    const std::string text = "one\ntwo\n" + std::string(maxInputLineBytes + 10, 'x') + "\nlast";
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(pipe[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(pipe[1]);
  });
  // Pump the loop until the end callback has run, giving up after 1000 turns of waitForWork(10).
  for (int i = 0; i < 1000 && closed == 0; ++i) {
    loop.waitForWork(10);
    loop.runReady();
  }
  // Joining after the loop: the writer has already closed its end once `closed` is set, unless the
  // loop gave up first.
  writer.join();

  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "one");
  EXPECT_EQ(lines[1], "two");
  EXPECT_EQ(lines[2].size(), maxInputLineBytes + 1) << "a longer line is cut one byte past the limit";
  EXPECT_EQ(lines[3], "last") << "a last line without its newline still counts";
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace nook
