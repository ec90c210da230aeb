// The signal bus: every subsystem announces what happened here ("boot", "rendered", "say",
// "env", "orbit", "step", ...), the tips and the automation interface wait on it. A signal is a
// JSON object with a string "kind" and further fields. The program has one bus, owned by the
// app and handed to whoever emits or waits; tests make their own.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json.h"

namespace nook {

using Signal = Json;

struct LoggedSignal {
  std::uint64_t seq = 0;
  Signal signal;
};

// Identifies a registered waiter; 0 means the wait completed at once and nothing is pending.
using WaiterId = std::uint64_t;

// Whether `signal` has this kind and every field of `fields` (a JSON object, possibly empty)
// equals the signal's field of the same name by JSON text, so arrays and records compare by
// content and order. A field the signal lacks never matches.
bool signalMatches(const Signal& signal, const std::string& kind, const Json& fields);

class SignalBus {
 public:
  static constexpr std::size_t logLimit = 2000;

  using Completion = std::function<void(const LoggedSignal&)>;

  // Numbers the signal (the first is 1), logs it, drops the oldest entry beyond the limit, then
  // completes and removes, in registration order, every waiter listening after a lower number
  // whose test accepts it. Completions run synchronously, inside emit.
  void emit(Signal signal);
  std::uint64_t seq() const { return seq_; }
  // The logged signals numbered above n, oldest first.
  std::vector<LoggedSignal> since(std::uint64_t n) const;
  // Completes with the first signal numbered above `after` with this kind and fields. When
  // such a signal is already logged the completion runs at once with the earliest one and 0 is
  // returned; otherwise a waiter is registered and its id returned.
  WaiterId next(std::string kind, Json fields, std::uint64_t after, Completion done);
  WaiterId next(std::string kind, Json fields, Completion done) {
    return next(std::move(kind), std::move(fields), seq_, std::move(done));
  }
  // Forgets a waiter (for an owner that goes away before the signal comes); unknown ids are
  // ignored.
  void cancel(WaiterId id);

 private:
  struct Waiter {
    WaiterId id = 0;
    std::uint64_t after = 0;
    std::string kind;
    Json fields;
    Completion done;
  };

  std::uint64_t seq_ = 0;
  std::deque<LoggedSignal> log_;
  std::vector<Waiter> waiters_;
  WaiterId nextWaiter_ = 1;
};

}  // namespace nook
