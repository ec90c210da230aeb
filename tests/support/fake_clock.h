// A hand-driven clock for tests of the event loop and of what runs on it.
#pragma once

#include <algorithm>

#include "core/event_loop.h"

namespace nook::testing {

struct FakeClock {
  double ms = 1000;
  Clock clock() {
    return [this] { return ms; };
  }
};

// Runs the loop's tasks and timers until `ms` more milliseconds have passed, in small steps
// so timers fire at their own times; at each step the loop turns until it is idle.
inline void runFor(EventLoop& loop, FakeClock& clock, double ms, double step = 10) {
  double end = clock.ms + ms;
  while (loop.runReady() > 0) {
  }
  while (clock.ms < end) {
    clock.ms = std::min(end, clock.ms + step);
    while (loop.runReady() > 0) {
    }
  }
}

}  // namespace nook::testing
