// Sequence numbering, the bounded log and the waiters of the signal bus.
#include "core/signal_bus.h"

#include <algorithm>

#include "core/json.h"

namespace nook {

bool signalMatches(const Signal& signal, const std::string& kind, const Json& fields) {
  if (!signal.is_object()) return false;
  auto ownKind = signal.find("kind");
  if (ownKind == signal.end() || !ownKind->is_string() || ownKind->get_ref<const std::string&>() != kind) {
    return false;
  }
  if (!fields.is_object()) return fields.is_null();
  for (const auto& [name, wanted] : fields.items()) {
    auto field = signal.find(name);
    if (field == signal.end() || field->dump() != wanted.dump()) return false;
  }
  return true;
}

void SignalBus::emit(Signal signal) {
  ++seq_;
  log_.push_back(LoggedSignal{seq_, std::move(signal)});
  if (log_.size() > logLimit) log_.pop_front();
  const LoggedSignal& entry = log_.back();
  // Completions may emit or register waiters themselves, so the accepting waiters are taken
  // out first and completed afterwards, in registration order, with a copy of the entry (a
  // completion's emit may drop this entry from the log).
  std::vector<Waiter> ready;
  auto keep = std::stable_partition(waiters_.begin(), waiters_.end(), [&](const Waiter& waiter) {
    return !(waiter.after < entry.seq && signalMatches(entry.signal, waiter.kind, waiter.fields));
  });
  std::move(keep, waiters_.end(), std::back_inserter(ready));
  waiters_.erase(keep, waiters_.end());
  LoggedSignal copy = entry;
  for (Waiter& waiter : ready) waiter.done(copy);
}

std::vector<LoggedSignal> SignalBus::since(std::uint64_t n) const {
  std::vector<LoggedSignal> found;
  for (const LoggedSignal& entry : log_) {
    if (entry.seq > n) found.push_back(entry);
  }
  return found;
}

WaiterId SignalBus::next(std::string kind, Json fields, std::uint64_t after, Completion done) {
  for (const LoggedSignal& entry : log_) {
    if (entry.seq > after && signalMatches(entry.signal, kind, fields)) {
      LoggedSignal copy = entry;  // the completion may emit and drop the entry from the log
      done(copy);
      return 0;
    }
  }
  WaiterId id = nextWaiter_++;
  waiters_.push_back(Waiter{id, after, std::move(kind), std::move(fields), std::move(done)});
  return id;
}

void SignalBus::cancel(WaiterId id) {
  std::erase_if(waiters_, [&](const Waiter& waiter) { return waiter.id == id; });
}

}  // namespace nook
