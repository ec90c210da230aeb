// The tips' run and goals, and the review prompt's day counting, thresholds and channels.
#include <gtest/gtest.h>

#include "records/review_prompt.h"
#include "records/tips.h"
#include "tests/support/memory_host.h"

namespace nook {
namespace {

using testing::MemoryHost;

// Builds an orbit signal carrying the yaw and pitch at which the view came to rest.
Signal orbit(double yaw, double pitch) { return Signal{{"kind", "orbit"}, {"yaw", yaw}, {"pitch", pitch}}; }

// Time is driven by hand: wait advances now by the given milliseconds and calls update, so the
// pauses are checked to the millisecond.
struct TipsHarness {
  SignalBus bus;
  MemoryHost host;
  Tips tips{bus};
  double now = 0;

  void wait(double ms, bool sheetOpen = false) {
    now += ms;
    tips.update(host.memory, now, sheetOpen);
  }
};

// The look key has no pointer variant, while walk and sit append the pointer kind.
TEST(Tips, TextKeysFollowThePointer) {
  EXPECT_EQ(tipTextKey("look", platform::PointerKind::touch), "tips.look");
  EXPECT_EQ(tipTextKey("walk", platform::PointerKind::mouse), "tips.walk.mouse");
  EXPECT_EQ(tipTextKey("sit", platform::PointerKind::touch), "tips.sit.touch");
}

// Known tips are kept in the tips' own order, look then walk then sit, and an unknown name is
// dropped. Anything that is not a readable array gives an empty list.
TEST(Tips, LearntListIsReadInTheTipsOrder) {
  EXPECT_EQ(learntTipsFrom(R"(["sit","fly","look"])"), (std::vector<std::string>{"look", "sit"}));
  EXPECT_TRUE(learntTipsFrom(R"({"look":true})").empty());
  EXPECT_TRUE(learntTipsFrom(R"([)").empty());
  EXPECT_TRUE(learntTipsFrom(std::nullopt).empty());
}

// A tip appears after 1500 ms without one, so 1499 ms is not yet enough. Each tip retires only on
// its own signal, and every retirement appends the tip to the stored list.
TEST(Tips, EachTipComesAfterItsPauseAndRetiresByItsGoal) {
  TipsHarness h;
  h.tips.start(h.host.memory, h.now);
  h.wait(1499);
  EXPECT_FALSE(h.tips.current());
  h.wait(1);
  EXPECT_EQ(h.tips.current(), "look");

  h.bus.emit(orbit(10, 0));  // no turn rested before the tip: any orbit counts
  h.wait(16);
  EXPECT_FALSE(h.tips.current());
  EXPECT_EQ(h.host.memory.values.at("nook.tips"), R"(["look"])");

  h.wait(1500);
  EXPECT_EQ(h.tips.current(), "walk");
  h.bus.emit(Signal{{"kind", "seated"}});
  h.wait(16);
  EXPECT_EQ(h.tips.current(), "walk") << "only arriving teaches walking";
  h.bus.emit(Signal{{"kind", "arrived"}});
  h.wait(16);
  EXPECT_FALSE(h.tips.current());
  h.wait(1500);
  EXPECT_EQ(h.tips.current(), "sit");
  h.bus.emit(Signal{{"kind", "writing"}, {"on", false}});
  h.bus.emit(Signal{{"kind", "focus"}, {"target", nullptr}});
  h.wait(16);
  EXPECT_EQ(h.tips.current(), "sit");
  h.bus.emit(Signal{{"kind", "focus"}, {"target", "picture"}});
  h.wait(16);
  EXPECT_FALSE(h.tips.current());
  h.wait(5000);
  EXPECT_FALSE(h.tips.current());
  EXPECT_EQ(h.host.memory.values.at("nook.tips"), R"(["look","walk","sit"])");
}

// A rest recorded before start is the reference point. Turns 4 degrees away on each axis are too
// near to count, while a pitch 5.5 away meets the look goal.
TEST(Tips, LookIsNotMetByTurnsRestingNearTheLastRestBeforeTheTip) {
  TipsHarness h;
  h.bus.emit(orbit(30, -10));
  h.tips.start(h.host.memory, h.now);
  h.wait(1500);
  ASSERT_EQ(h.tips.current(), "look");
  h.bus.emit(orbit(34, -6));
  h.bus.emit(orbit(26, -14));
  h.wait(16);
  EXPECT_EQ(h.tips.current(), "look");
  h.bus.emit(orbit(30, -15.5));
  h.wait(16);
  EXPECT_FALSE(h.tips.current());
}

// With look already learnt, walk is next. An open sheet holds it past its pause, and it shows on
// the first update with no sheet. Dismissing it stores it as learnt and starts the next pause from
// the dismissal.
TEST(Tips, DismissCountsAsLearntAndSheetsHoldTheNextTip) {
  TipsHarness h;
  h.host.memory.values["nook.tips"] = R"(["look"])";
  h.tips.start(h.host.memory, h.now);
  h.wait(1500, true);
  EXPECT_FALSE(h.tips.current()) << "a sheet is open";
  h.wait(4000, true);
  EXPECT_FALSE(h.tips.current());
  h.wait(0, false);
  EXPECT_EQ(h.tips.current(), "walk");
  h.tips.dismiss(h.host.memory, h.now);
  EXPECT_FALSE(h.tips.current());
  h.wait(1499);
  EXPECT_FALSE(h.tips.current());
  h.wait(1);
  EXPECT_EQ(h.tips.current(), "sit");
  EXPECT_EQ(h.host.memory.values.at("nook.tips"), R"(["look","walk"])");
}

// Restart writes an empty list, so the run begins again with look.
TEST(Tips, RestartForgetsEverything) {
  TipsHarness h;
  h.host.memory.values["nook.tips"] = R"(["look","walk","sit"])";
  h.tips.start(h.host.memory, h.now);
  h.wait(5000);
  EXPECT_FALSE(h.tips.current());
  h.tips.restart(h.host.memory, h.now);
  EXPECT_EQ(h.host.memory.values.at("nook.tips"), "[]");
  h.wait(1500);
  EXPECT_EQ(h.tips.current(), "look");
}

// Over-deep nesting makes both records read as wholly absent, not partly read.
TEST(StoredRecords, RecordsNestedTooDeeplyReadAsAbsent) {
  const std::size_t depth = 200'000;
  const std::string nested = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_EQ(learntTipsFrom(R"(["look",)" + nested + "]"), std::vector<std::string>{});
  const std::string review = R"({"days":3,"x":)" + nested + R"(,"asked":1})";
  EXPECT_EQ(reviewRecordFrom(&review), ReviewRecord{});
}

// Non-numeric days and a non-text last date are replaced, so the count restarts at 1 for today.
// The same date is not counted twice, and a new date adds one and writes the record.
TEST(ReviewPrompt, CountsEachDateOnceAndRepairsABrokenRecord) {
  MemoryHost host;
  host.memory.values["nook.review"] = R"({"days":"two","last":5,"asked":0})";
  ReviewPrompt prompt;
  prompt.start(host, "Mon Jul 15 2024");
  EXPECT_EQ(prompt.record(), (ReviewRecord{1, "Mon Jul 15 2024", 0}));
  prompt.start(host, "Mon Jul 15 2024");
  EXPECT_EQ(prompt.record().days, 1);
  prompt.start(host, "Tue Jul 16 2024");
  EXPECT_EQ(prompt.record().days, 2);
  EXPECT_EQ(host.memory.values.at("nook.review"), R"({"days":2,"last":"Tue Jul 16 2024","asked":0})");
}

// Each tick counts ten seconds, so 40 visible ticks pass the five minutes. The day count has
// already grown by one at start. Play with 2 days and none asked is asked, and app-store with 9
// days and one asked is asked. Mac-app-store with 8 days and one asked is not, and neither is any
// case on the direct or web channels.
TEST(ReviewPrompt, AsksAfterFiveVisibleMinutesOnStoreChannelsOnly) {
  struct Case {
    const char* channel;
    double days, asked;
    bool asks;
  };
  const Case cases[] = {
      {"play", 2, 0, true},  // the third date is counted at start
      {"app-store", 9, 1, true}, {"mac-app-store", 8, 1, false}, {"play", 1, 0, false},
      {"play", 40, 2, false},    {"direct", 2, 0, false},        {"web", 2, 0, false},
  };
  for (const Case& c : cases) {
    MemoryHost host;
    host.distribution = c.channel;
    host.memory.values["nook.review"] =
        nlohmann::json{{"days", c.days}, {"last", "Sun Jul 14 2024"}, {"asked", c.asked}}.dump();
    ReviewPrompt prompt;
    prompt.start(host, "Mon Jul 15 2024");
    for (int i = 0; i < 40; ++i) prompt.tick(true, false, false);
    EXPECT_EQ(host.reviewRequests, c.asks ? 1 : 0) << c.channel << " days " << c.days << " asked " << c.asked;
    if (c.asks) {
      EXPECT_EQ(prompt.record().asked, c.asked + 1);
    }
  }
}

// 29 visible ticks make 290 s, and a hidden tick adds nothing. The next visible ticks reach 300 s,
// but an open sheet and then a tip hold the request back. The first tick with nothing on screen
// sends it, even while hidden, and the prompt then stops.
TEST(ReviewPrompt, OnlyVisibleTimeCountsAndSheetsOrTipsDelayTheRequest) {
  MemoryHost host;
  host.distribution = "play";
  host.memory.values["nook.review"] = R"({"days":3,"last":"Mon Jul 15 2024","asked":0})";
  ReviewPrompt prompt;
  prompt.start(host, "Mon Jul 15 2024");
  for (int i = 0; i < 29; ++i) prompt.tick(true, false, false);
  prompt.tick(false, false, false);
  EXPECT_EQ(host.reviewRequests, 0) << "29 visible ticks are 290 s";
  prompt.tick(true, true, false);
  prompt.tick(true, false, true);
  EXPECT_EQ(host.reviewRequests, 0);
  prompt.tick(false, false, false);
  EXPECT_EQ(host.reviewRequests, 1) << "five visible minutes reached and nothing on screen";
  EXPECT_FALSE(prompt.running());
  prompt.tick(true, false, false);
  EXPECT_EQ(host.reviewRequests, 1);
  EXPECT_EQ(reviewRecordFrom(&host.memory.values.at("nook.review")).asked, 1);
}

// tm_year counts years from 1900 and tm_mon counts months from zero. The weekday is taken from
// tm_wday as given, and the day is padded to two digits.
TEST(ReviewPrompt, PlainDateText) {
  std::tm day{};
  day.tm_year = 124;
  day.tm_mon = 6;
  day.tm_mday = 5;
  day.tm_wday = 5;
  EXPECT_EQ(plainDateText(day), "Fri Jul 05 2024");
}

}  // namespace
}  // namespace nook
