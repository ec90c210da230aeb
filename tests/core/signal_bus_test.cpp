// The signal bus: numbering, the bounded log, since, and next with its field matching.
#include "core/signal_bus.h"

#include <gtest/gtest.h>

#include "core/json.h"

namespace nook {
namespace {
// `kind` is set first and the given fields are copied in afterwards, so a field named "kind" would
// overwrite it.
Signal signalOf(const char* kind, Json fields = Json::object()) {
  Signal signal{{"kind", kind}};
  for (auto& [name, value] : fields.items()) signal[name] = value;
  return signal;
}

// The counter starts at 0 and the first emit is numbered 1; `since(n)` returns only entries
// numbered above n.
TEST(SignalBus, NumbersSignalsFromOne) {
  SignalBus bus;
  EXPECT_EQ(bus.seq(), 0u);
  bus.emit(signalOf("rendered"));
  bus.emit(signalOf("say", {{"text", "hello"}}));
  EXPECT_EQ(bus.seq(), 2u);
  auto all = bus.since(0);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].seq, 1u);
  EXPECT_EQ(all[1].signal["text"], "hello");
  EXPECT_EQ(bus.since(1).size(), 1u);
  EXPECT_TRUE(bus.since(2).empty());
}

// After 2001 emits the oldest entry, number 1, has been dropped, leaving numbers 2 through 2001.
TEST(SignalBus, LogKeepsTheNewest2000) {
  SignalBus bus;
  for (int i = 0; i < 2001; ++i) bus.emit(signalOf("step", {{"i", i}}));
  auto all = bus.since(0);
  ASSERT_EQ(all.size(), 2000u);
  EXPECT_EQ(all.front().seq, 2u);
  EXPECT_EQ(all.back().seq, 2001u);
}

TEST(SignalBus, NextAnswersTheEarliestLoggedMatchAtOnce) {
  SignalBus bus;
  bus.emit(signalOf("orbit", {{"yaw", 1}}));  // 1
  bus.emit(signalOf("focus"));                // 2
  bus.emit(signalOf("orbit", {{"yaw", 2}}));  // 3
  bus.emit(signalOf("orbit", {{"yaw", 3}}));  // 4
  std::optional<LoggedSignal> got;
  // With an explicit after-number of 1, the log is searched from number 2 onward: number 2 is
  // "focus", so "orbit" number 3 answers at once, and the returned id is 0 because nothing is left
  // waiting.
  WaiterId id = bus.next("orbit", Json::object(), 1, [&](const LoggedSignal& entry) { got = entry; });
  EXPECT_EQ(id, 0u);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->seq, 3u);
  EXPECT_EQ(got->signal["yaw"], 2);
}

TEST(SignalBus, NextWaitsForTheFieldsToMatch) {
  SignalBus bus;
  std::optional<LoggedSignal> got;
  // Without an after-number only later signals count, and both the kind and every listed field
  // must match.
  bus.next("writing", {{"on", true}}, [&](const LoggedSignal& entry) { got = entry; });
  bus.emit(signalOf("writing", {{"on", false}}));
  bus.emit(signalOf("seated", {{"on", true}}));
  EXPECT_FALSE(got);
  bus.emit(signalOf("writing", {{"on", true}}));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->seq, 3u);
}

TEST(SignalBus, NextListensOnlyAfterTheCurrentNumberByDefault) {
  SignalBus bus;
  bus.emit(signalOf("arrived"));
  std::optional<LoggedSignal> got;
  // A waiter that has to wait gets a non-zero id, which `cancel` can use.
  EXPECT_NE(bus.next("arrived", Json::object(), [&](const LoggedSignal& entry) { got = entry; }), 0u);
  EXPECT_FALSE(got);
  bus.emit(signalOf("arrived"));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->seq, 2u);
}

// Values are compared as JSON text, so objects with the same members in another order do not
// match, and a field the signal lacks fails even against null.
TEST(SignalBus, FieldsCompareByJsonText) {
  struct Case {
    const char* name;
    Json fields;
    bool matches;
  };
  Signal signal = signalOf(
      "env", {{"time", "night"}, {"lights", {{"desk", true}, {"floor", false}}}, {"eye", Json::array({1.5, 2})}});
  const Case cases[] = {
      {"no fields", Json::object(), true},
      {"same text", {{"time", "night"}}, true},
      {"same record in the same order", {{"lights", {{"desk", true}, {"floor", false}}}}, true},
      {"same record in another order", {{"lights", {{"floor", false}, {"desk", true}}}}, false},
      {"same array", {{"eye", Json::array({1.5, 2})}}, true},
      {"array in another order", {{"eye", Json::array({2, 1.5})}}, false},
      {"a field the signal lacks", {{"target", nullptr}}, false},
      {"text against a number", {{"time", 1}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(signalMatches(signal, "env", c.fields), c.matches) << c.name;
  }
  // A different kind never matches, even with no fields listed.
  EXPECT_FALSE(signalMatches(signal, "season", Json::object()));
}

// One emit completes every matching waiter, in the order they were registered, and each completed
// waiter is removed.
TEST(SignalBus, WaitersCompleteInRegistrationOrderInsideEmit) {
  SignalBus bus;
  std::vector<int> order;
  bus.next("click", {{"target", "lamp"}}, [&](const LoggedSignal&) { order.push_back(1); });
  bus.next("click", Json::object(), [&](const LoggedSignal&) { order.push_back(2); });
  bus.next("click", {{"target", "bed"}}, [&](const LoggedSignal&) { order.push_back(3); });
  bus.emit(signalOf("click", {{"target", "lamp"}}));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // Completed waiters are gone; the third still waits.
  bus.emit(signalOf("click", {{"target", "lamp"}}));
  EXPECT_EQ(order.size(), 2u);
  bus.emit(signalOf("click", {{"target", "bed"}}));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Emit 1 completes the first wait and emits 2 inside emit; the next wait, after 1, finds 2 already
// in the log and completes at once, emitting 3, which the wait after 2 then finds, so `seen` holds
// 1, 2, 3.
TEST(SignalBus, CompletionMayEmitAndWaitAgain) {
  SignalBus bus;
  std::vector<std::uint64_t> seen;
  std::function<void(const LoggedSignal&)> chain = [&](const LoggedSignal& entry) {
    seen.push_back(entry.seq);
    if (seen.size() < 3) {
      bus.emit(signalOf("step"));
      bus.next("step", Json::object(), entry.seq, chain);
    }
  };
  bus.next("step", Json::object(), chain);
  bus.emit(signalOf("step"));
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2, 3}));
}

// A cancelled waiter is removed, so a later matching emit does not call it.
TEST(SignalBus, CancelledWaiterIsNotCompleted) {
  SignalBus bus;
  bool called = false;
  WaiterId id = bus.next("home", Json::object(), [&](const LoggedSignal&) { called = true; });
  bus.cancel(id);
  bus.emit(signalOf("home"));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace nook
