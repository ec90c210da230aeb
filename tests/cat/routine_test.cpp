/*
 * Tests for the random source and the routine layer: Mulberry32 outputs and seed conversion,
 * routine choice, act filling and sleep planning. They also cover whole lives being repeatable by
 * seed, requests, placement and its validation, every routine starting on request, and crawling
 * under the bed. advance runs a Cat at 60 updates per second and collects every event in order,
 * and activityOf reads the act from StepStarted events.
 */
#include <cmath>
#include <numeric>
#include <optional>
#include <variant>

#include <gtest/gtest.h>

#include "cat/cat.h"
#include "cat/routines.h"
#include "cat_fixture.h"

namespace nook {
namespace {
using test::seededCat;
using test::shippedTuning;

// The update count is seconds·60 rounded to nearest, so 597.9 s gives 35874 updates and 0.2 s
// gives 12.
CatEvents advance(Cat& cat, double seconds) {
  CatEvents events;
  const int updates = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < updates; ++i)
    for (auto& event : cat.update(1.0 / 60)) events.push_back(event);
  return events;
}

// Any event other than StepStarted yields nullopt.
std::optional<Act> activityOf(const CatEvent& event) {
  const auto* step = std::get_if<StepStarted>(&event);
  return step ? step->activity : std::nullopt;
}

TEST(CatRandom, Mulberry32MatchesItsReferenceSequence) {
  Mulberry32 zero(0);
  EXPECT_DOUBLE_EQ(zero.next(), 0.26642920868471265);
  EXPECT_DOUBLE_EQ(zero.next(), 0.0003297457005828619);
  Mulberry32 answer(42);
  EXPECT_DOUBLE_EQ(answer.next(), 0.6011037519201636);
  EXPECT_DOUBLE_EQ(answer.next(), 0.44829055899754167);
  // −1 maps to 2³²−1, 2³² + 7.9 wraps and drops the fraction to give 7, and NaN maps to 0.
  EXPECT_EQ(seedFromNumber(-1), 4294967295u);
  EXPECT_EQ(seedFromNumber(4294967296.0 + 7.9), 7u);
  EXPECT_EQ(seedFromNumber(std::nan("")), 0u);
}

// Seed 1 starts asleep on the floor. Within 18 s it wakes, a routine other than sleep begins, and
// that routine's first step starts.
TEST(CatRoutines, NewCatNapsWakesThenChoosesSomethingElse) {
  Cat cat = seededCat(1);
  const auto events = advance(cat, 18);
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0], CatEvent(StepStarted{StepType::act, Act::sleep, "floor"}));
  EXPECT_EQ(activityOf(events[1]), Act::wake);
  ASSERT_TRUE(std::holds_alternative<RoutineStarted>(events[2]));
  EXPECT_NE(std::get<RoutineStarted>(events[2]).routine, Routine::sleep);
  EXPECT_TRUE(std::holds_alternative<StepStarted>(events[3]));
}

// For every routine and six random values, a first argument of 0.6 never picks the current routine
// or sleep, while 0.2499 always picks sleep. From sleep with a random value near 1 the choice is
// rest.
TEST(CatRoutines, WeightedChoiceNeverRepeatsAndTirednessForcesSleep) {
  for (int i = 0; i < routineCount; ++i) {
    const auto current = static_cast<Routine>(i);
    for (double r : {0.0, 0.1, 0.37, 0.5, 0.8, 0.999999}) {
      test::FixedRandom random(r);
      EXPECT_NE(chooseRoutine(0.6, current, random), current);
      EXPECT_NE(chooseRoutine(0.6, current, random), Routine::sleep);
      EXPECT_EQ(chooseRoutine(0.2499, current, random), Routine::sleep);
    }
  }
  test::FixedRandom last(0.999999);
  EXPECT_EQ(chooseRoutine(0.6, Routine::sleep, last), Routine::rest);
}

// Durations of 6.2 and 4.0 must be fitted into exactly 10 with no act twice in a row. The sum is
// compared exactly, not within a tolerance. Twenty rounds from one Mulberry32 give varied orders.
TEST(CatRoutines, FillSumsExactlyAndNeverRepeatsAnAct) {
  const auto sixPointTwo = [](RandomSource&) { return 6.2; };
  const auto four = [](RandomSource&) { return 4.0; };
  Mulberry32 random(3);
  for (int round = 0; round < 20; ++round) {
    const auto steps = fillActs(
        {{Act::washFace, 0.6, sixPointTwo, std::nullopt}, {Act::lookAround, 0.8, four, std::nullopt}}, 10, random);
    double sum = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      sum += steps[i].dur;
      if (i > 0) {
        EXPECT_NE(steps[i].act, steps[i - 1].act);
      }
    }
    EXPECT_EQ(sum, 10);
  }
}

// A random value of 0.1 leads to the basket with no jump, and the plan ends knead, spin, sleep,
// then a ten-second wake. A value of 0.7 leads to the bed, reached by a jump onto it.
TEST(CatRoutines, SleepGoesToTheBasketOrTheBedThenKneadsSpinsSleepsWakes) {
  const auto plan = [](double r) {
    test::FixedRandom random(r);
    return planRoutine(Routine::sleep, {"floor", {0, 43.4, 60}, 0}, shippedTuning(), random);
  };
  const auto basket = plan(0.1);
  ASSERT_GE(basket.size(), 5u);
  const auto tail = std::vector<PlanStep>(basket.end() - 4, basket.end());
  EXPECT_EQ(tail[0].act, Act::knead);
  EXPECT_EQ(tail[1].type, StepType::spin);
  EXPECT_EQ(tail[2].act, Act::sleep);
  EXPECT_EQ(tail[3].act, Act::wake);
  EXPECT_DOUBLE_EQ(tail[3].dur, 10);
  for (const PlanStep& s : basket) EXPECT_NE(s.type, StepType::jump);
  const auto bed = plan(0.7);
  EXPECT_TRUE(std::any_of(bed.begin(), bed.end(),
                          [](const PlanStep& s) { return s.type == StepType::jump && s.surface == "bed"; }));
}

// Over 900 s the same seed must give identical events and snapshots, and a different seed
// different events. At least one routine starts, and energy stays within [0, 1].
TEST(CatRoutines, SameSeedSameLife) {
  Cat a = seededCat(99), b = seededCat(99), c = seededCat(100);
  const auto first = advance(a, 900);
  const auto second = advance(b, 900);
  const auto other = advance(c, 900);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  EXPECT_EQ(a.snapshot(), b.snapshot());
  const auto routines = std::count_if(
      first.begin(), first.end(), [](const CatEvent& event) { return std::holds_alternative<RoutineStarted>(event); });
  EXPECT_GE(routines, 1);
  EXPECT_GE(a.state().energy, 0);
  EXPECT_LE(a.state().energy, 1);
}

TEST(CatRoutines, RequestsStopAWalkButIgnoreUnknownNames) {
  Cat cat = seededCat(4);
  cat.place("front", "sit");
  cat.request("books");
  advance(cat, 3);  // walking toward the books
  ASSERT_TRUE(cat.state().step);
  ASSERT_EQ(cat.state().step->type, StepType::walk);
  const Vec3 where = cat.state().pos;
  // A name that is an act rather than a routine leaves no pending request.
  cat.request("sniff");  // an act, not a routine
  EXPECT_FALSE(cat.state().request);
  cat.request("groom");
  // The interrupting request acts on the very next update, yielding exactly two events: the
  // routine start and its washFace step. The cat is expected to stop within 0.2 of where the walk
  // was cut.
  const auto events = cat.update(1.0 / 60);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], CatEvent(RoutineStarted{Routine::groom}));
  EXPECT_EQ(activityOf(events[1]), Act::washFace);
  EXPECT_LT(std::hypot(cat.state().pos.x - where.x, cat.state().pos.z - where.z), 0.2);
  EXPECT_EQ(cat.snapshot().routine, Routine::groom);
  EXPECT_EQ(cat.snapshot().activity, Act::washFace);
}

// Placing sets the LOAF channels directly, plants every foot at full weight and sets stepT to 2.
// No event comes for 597.9 s, and the next 0.2 s brings a routine change. Energy, starting at 0.6,
// is expected to fall by 0.00014 per second over the 598.1 s elapsed, to about 0.5163.
TEST(CatRoutines, PlacedCatLoafsOnTheDeskUntilItsActRunsOut) {
  Cat cat = seededCat(8);
  cat.place("desk", "loaf");
  const CatState& s = cat.state();
  EXPECT_EQ(s.surface, "desk");
  EXPECT_EQ(s.params.values[Channel::hipU], shippedTuning().pose(Pose::LOAF)[Channel::hipU]);
  for (const FootState& f : s.feet) {
    ASSERT_TRUE(f.planted);
    EXPECT_EQ(f.w, 1);
  }
  EXPECT_EQ(s.stepT, 2);
  auto events = advance(cat, 597.9);
  EXPECT_TRUE(events.empty());
  events = advance(cat, 0.2);
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(std::holds_alternative<RoutineStarted>(events[0]));
  EXPECT_NEAR(s.energy, 0.6 - 0.00014 * 598.1, 1e-9);
}

// Both an unknown act and a missing place throw a CatError with the given message, and the
// snapshot must stay exactly as before either attempt.
TEST(CatRoutines, PlacingChecksActAndPlaceBeforeChangingAnything) {
  Cat cat = seededCat(2);
  const CatSnapshot before = cat.snapshot();
  try {
    cat.place("desk", "dance");
    ADD_FAILURE();
  } catch (const CatError& e) {
    EXPECT_STREQ(e.what(), "cat activity dance is unknown");
  }
  try {
    cat.place("attic", "sit");
    ADD_FAILURE();
  } catch (const CatError& e) {
    EXPECT_STREQ(e.what(), "cat place attic is missing");
  }
  EXPECT_EQ(cat.snapshot(), before);
}

// Each routine is requested by its name, and within 40 s the first event must be that routine's
// RoutineStarted.
TEST(CatRoutines, EverySeededRoutinePlansAndRuns) {
  // Each routine asked for in turn from wherever the last one left the cat.
  Cat cat = seededCat(11);
  for (int i = 0; i < routineCount; ++i) {
    const std::string name(routineName(static_cast<Routine>(i)));
    cat.request(name);
    const auto events = advance(cat, 40);
    ASSERT_FALSE(events.empty()) << name;
    EXPECT_EQ(events[0], CatEvent(RoutineStarted{static_cast<Routine>(i)})) << name;
  }
}

}  // namespace
}  // namespace nook

namespace nook {
namespace {

// Runs for up to 60 s until a peek step starts. Whenever crawl is full, hipU must stay within its
// 3.9 cap and speed within 0.55 of walkSpeed, and full crawl must be reached at least once.
TEST(CatRoutines, HidingCrawlsUnderTheBedLowAndSlow) {
  Cat cat = seededCat(21);
  cat.place("right", "sit");
  cat.request("hide");
  double deepest = 0;
  bool peeked = false;
  for (int i = 0; i < 60 * 60 && !peeked; ++i) {
    for (const auto& event : cat.update(1.0 / 60)) peeked = peeked || activityOf(event) == Act::peek;
    const CatState& s = cat.state();
    deepest = std::max(deepest, s.crawl);
    if (s.crawl == 1) {
      ASSERT_LE(s.params.values[Channel::hipU], 3.9 + 1e-12);
      ASSERT_LE(s.speed, 0.55 * shippedTuning().tuning.CAT.walkSpeed + 1e-9);
    }
  }
  EXPECT_TRUE(peeked);
  EXPECT_EQ(deepest, 1);
}

}  // namespace
}  // namespace nook
