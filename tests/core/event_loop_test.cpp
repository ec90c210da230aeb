// The main event loop (tasks, timers) and the worker pool that posts back to it.
#include "core/event_loop.h"

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "core/worker_pool.h"
#include "tests/support/fake_clock.h"

namespace nook {
namespace {

using testing::FakeClock;

// Posted tasks run first in, first out, and `runReady` returns how many callbacks it ran.
TEST(EventLoop, RunsPostedTasksInOrder) {
  FakeClock clock;
  EventLoop loop(clock.clock());
  std::vector<int> order;
  loop.post([&] { order.push_back(1); });
  loop.post([&] { order.push_back(2); });
  EXPECT_EQ(loop.runReady(), 2);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// Timers with equal delays fire in the order they were set, and `msUntilNextTimer` measures to the
// earliest one; once no timers remain it returns an empty value.
TEST(EventLoop, TimersFireWhenDueInDueOrder) {
  FakeClock clock;
  EventLoop loop(clock.clock());
  std::vector<std::string> fired;
  loop.setTimeout(300, [&] { fired.push_back("300"); });
  loop.setTimeout(100, [&] { fired.push_back("100a"); });
  loop.setTimeout(100, [&] { fired.push_back("100b"); });
  EXPECT_EQ(loop.msUntilNextTimer(), 100);
  clock.ms += 99;
  loop.runReady();
  EXPECT_TRUE(fired.empty());
  clock.ms += 1;
  loop.runReady();
  EXPECT_EQ(fired, (std::vector<std::string>{"100a", "100b"}));
  clock.ms += 500;
  loop.runReady();
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_FALSE(loop.msUntilNextTimer());
}

// Clearing an id that was already cleared, or id 0, has no effect.
TEST(EventLoop, ClearedTimerNeverFires) {
  FakeClock clock;
  EventLoop loop(clock.clock());
  bool fired = false;
  TimerId id = loop.setTimeout(10, [&] { fired = true; });
  loop.clearTimeout(id);
  loop.clearTimeout(id);  // twice is harmless
  loop.clearTimeout(0);
  clock.ms += 20;
  loop.runReady();
  EXPECT_FALSE(fired);
}

// A zero-delay timer added while timers are running waits for the next `runReady` call, so a timer
// that keeps re-arming itself cannot keep one call running forever.
TEST(EventLoop, ZeroDelayTimerSetByATimerWaitsForTheNextTurn) {
  FakeClock clock;
  EventLoop loop(clock.clock());
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    loop.setTimeout(0, again);
  };
  loop.setTimeout(0, again);
  loop.runReady();
  EXPECT_EQ(runs, 1);
  loop.runReady();
  EXPECT_EQ(runs, 2);
}

TEST(EventLoop, PostFromAnotherThreadWakesTheWait) {
  // The clock is fixed at 0 here, so only a post can end the wait before its limit.
  EventLoop loop([] { return 0.0; });
  std::thread poster([&] { loop.post([] {}); });
  loop.waitForWork(10000);  // returns on the post, not after ten seconds
  poster.join();
  EXPECT_EQ(loop.runReady(), 1);
}

// The loop belongs to the thread that built it: calling setTimeout or runReady from another thread
// aborts with these messages, and the "threadsafe" style runs each death check in a freshly
// started process.
TEST(EventLoopDeathTest, TimersBelongToTheLoopsOwnThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EventLoop loop([] { return 0.0; });
  EXPECT_DEATH(std::thread([&] { loop.setTimeout(10, [] {}); }).join(), "off the loop's own thread");
  EXPECT_DEATH(std::thread([&] { loop.runReady(); }).join(), "off its own thread");
}

TEST(WorkerPool, ResultsAndErrorsComeBackOnTheMainQueue) {
  EventLoop loop([] { return 0.0; });
  std::thread::id mainThread = std::this_thread::get_id();
  std::optional<int> value;
  std::string error;
  int continuations = 0;
  {
    // Work runs on the pool's two threads, but each continuation is posted to the loop and runs
    // only when the main thread calls `runReady`; an exception thrown by the work arrives as an
    // error Result carrying its message.
    WorkerPool pool(loop, 2);
    pool.run([] { return 6 * 7; },
             [&](Result<int> result) {
               EXPECT_EQ(std::this_thread::get_id(), mainThread);
               value = result.value();
               ++continuations;
             });
    pool.run([]() -> int { throw std::runtime_error("disk gone"); },
             [&](Result<int> result) {
               if (!result.ok()) error = result.error().message;
               ++continuations;
             });
    // The main thread must keep pumping the loop, because the continuations never run otherwise.
    while (continuations < 2) {
      loop.waitForWork(1000);
      loop.runReady();
    }
  }
  EXPECT_EQ(value, 42);
  EXPECT_EQ(error, "disk gone");
}

}  // namespace
}  // namespace nook
