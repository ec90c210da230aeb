// The front end's single-threaded event loop: a queue of tasks and a set of timers, run on the
// main thread. Other threads (the worker pool, the standard-input reader) only ever post tasks;
// every front-end state change happens inside a task on the main thread, so nothing is locked.
//
// Continuation style, used everywhere: an asynchronous step takes its continuation as its last
// argument and calls it exactly once, on the main thread, with a Result (core/result.h: a value
// or the error that stopped the step). Waiting is never done by blocking; a step that waits
// registers a timer, a signal waiter or a worker job whose continuation is posted back here.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/result.h"

namespace nook {

using Task = std::function<void()>;
// Monotonic milliseconds. Injected so that tests drive time by hand.
using Clock = std::function<double()>;

// A step that produces no value finishes with success or the error that stopped it.
using Done = std::function<void(Result<void>)>;

// Identifies a pending timer; 0 never names one, so it can stand for "no timer".
using TimerId = std::uint64_t;

class EventLoop {
 public:
  explicit EventLoop(Clock clock);
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Any thread: queue a task for the main thread and wake it.
  void post(Task task);

  // Main thread: run the task once `delayMs` has passed (a timeout; 0 means "as soon as the
  // loop turns", after tasks already queued). Timers due at the same instant run in the order
  // they were set.
  TimerId setTimeout(double delayMs, Task task);
  // Main thread: a cancelled or already-run timer is ignored.
  void clearTimeout(TimerId id);

  // Main thread: runs the tasks queued so far, then every timer that is due by the clock.
  // Tasks and timers added meanwhile wait for the next call. Returns how many ran.
  int runReady();
  // Milliseconds until the earliest timer is due (0 if overdue), none without timers.
  std::optional<double> msUntilNextTimer() const;
  // Main thread: sleeps until a task is posted or `maxMs` passes (wall time, not the clock).
  void waitForWork(double maxMs);

  double now() const { return clock_(); }
  bool hasQueuedTasks() const;

 private:
  struct Timer {
    double due = 0;
    TimerId id = 0;
    Task task;
  };

  Clock clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Task> queue_;
  // Keyed by (due time, id) so equal due times keep their setting order.
  std::map<std::pair<double, TimerId>, Task> timers_;
  std::map<TimerId, double> dueOf_;
  TimerId nextId_ = 1;
  // The main thread is the one that made the loop: its timers are not locked.
  std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace nook
