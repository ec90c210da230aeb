// Task queue and timers of the main event loop.
#include "core/event_loop.h"

#include <chrono>

#include "core/assert.h"

namespace nook {

EventLoop::EventLoop(Clock clock) : clock_(std::move(clock)) {}

void EventLoop::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

TimerId EventLoop::setTimeout(double delayMs, Task task) {
  NOOK_ASSERT(std::this_thread::get_id() == owner_, "a timer set off the loop's own thread");
  TimerId id = nextId_++;
  double due = clock_() + (delayMs > 0 ? delayMs : 0);
  timers_.emplace(std::pair{due, id}, std::move(task));
  dueOf_.emplace(id, due);
  return id;
}

void EventLoop::clearTimeout(TimerId id) {
  NOOK_ASSERT(std::this_thread::get_id() == owner_, "a timer cleared off the loop's own thread");
  auto found = dueOf_.find(id);
  if (found == dueOf_.end()) return;
  timers_.erase({found->second, id});
  dueOf_.erase(found);
}

int EventLoop::runReady() {
  NOOK_ASSERT(std::this_thread::get_id() == owner_, "the loop run off its own thread");
  std::vector<Task> tasks;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(queue_);
  }
  int ran = 0;
  for (Task& task : tasks) {
    task();
    ++ran;
  }
  // Only timers that exist now and are due now: a timer set by one of them waits for the next
  // turn even with a zero delay, so a timer chain cannot starve the queue.
  double now = clock_();
  TimerId firstNew = nextId_;
  for (;;) {
    auto due = timers_.begin();
    while (due != timers_.end() && due->first.first <= now && due->first.second >= firstNew) ++due;
    if (due == timers_.end() || due->first.first > now) break;
    Task task = std::move(due->second);
    dueOf_.erase(due->first.second);
    timers_.erase(due);
    task();
    ++ran;
  }
  return ran;
}

std::optional<double> EventLoop::msUntilNextTimer() const {
  if (timers_.empty()) return std::nullopt;
  double wait = timers_.begin()->first.first - clock_();
  return wait > 0 ? wait : 0;
}

void EventLoop::waitForWork(double maxMs) {
  std::unique_lock lock(mutex_);
  if (!queue_.empty() || maxMs <= 0) return;
  wake_.wait_for(lock, std::chrono::duration<double, std::milli>(maxMs), [&] { return !queue_.empty(); });
}

}  // namespace nook
