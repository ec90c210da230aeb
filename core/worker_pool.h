// A few threads for blocking work (decoding, parsing, hashing, database, network, file writes).
// A job runs on a worker; its continuation runs on the main thread, posted to the event loop,
// with a Result: the job's value, or the error it threw, caught on the worker. Jobs must not touch
// front-end state: they get their inputs by value and hand their result to the continuation.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "core/event_loop.h"
#include "core/result.h"

namespace nook {

class WorkerPool {
 public:
  WorkerPool(EventLoop& loop, int threads);
  // Waits for the running jobs, drops the queued ones (their continuations never run).
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `job` on a worker, then `then(Result<R>)` on the main thread.
  template <class Job, class Then>
  void run(Job job, Then then) {
    using R = std::invoke_result_t<Job&>;
    enqueue([this, job = std::move(job), then = std::move(then)]() mutable {
      Result<R> result = [&job]() -> Result<R> {
        try {
          return job();
        } catch (...) {
          return caughtError("a worker job failed");
        }
      }();
      loop_.post([then = std::move(then), result = std::move(result)]() mutable { then(std::move(result)); });
    });
  }

 private:
  void enqueue(std::function<void()> work);
  void workerMain();

  EventLoop& loop_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace nook
