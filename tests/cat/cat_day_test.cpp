/*
 * Checks how the cat rests. A single sleep act raises energy to 1 only under the sleep routine,
 * while the other routines keep the starting 0.3. A simulated day for each of five seeds must
 * start the sleep routine at least three times and spend at least 900 seconds asleep in the
 * basket. inBasket decides the basket from the surface and the horizontal distance to the bed's
 * centre.
 */
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "cat/acts.h"
#include "cat/cat.h"
#include "cat_fixture.h"

namespace nook {
namespace {

using test::shippedTuning;

// Only x and z count, so height on the floor is ignored; the point must lie strictly inside the
// bed's inner radius.
bool inBasket(const CatState& s) {
  const auto& bed = shippedTuning().places.CATBED;
  return s.surface == "floor" && std::hypot(s.pos.x - bed.x, s.pos.z - bed.z) < bed.inner;
}

TEST(CatEnergy, OnlyTheSleepRoutinesNapRestsTheCat) {
  struct Case {
    Routine routine;
    double energyAfter;
  };
  // Every case starts at energy 0.3, so only the sleep routine's value of 1 shows the nap rested
  // the cat.
  for (const Case& c :
       {Case{Routine::sleep, 1}, Case{Routine::rest, 0.3}, Case{Routine::desk, 0.3}, Case{Routine::bed, 0.3}}) {
    CatState cat;
    cat.surface = "floor";
    cat.routine = c.routine;
    cat.energy = 0.3;
    // stepT is set to the nap's 120 seconds, so the single 0.05 s call is expected to finish the
    // step, as out.done checks.
    cat.stepT = 120;
    PlanStep nap = actStep(Act::sleep, 120);
    test::FixedRandom random(0.5);
    const StepOutput out = runActStep(cat, nap, shippedTuning(), random, LookPoints{}, 0.05);
    EXPECT_TRUE(out.done);
    EXPECT_EQ(cat.energy, c.energyAfter) << routineName(c.routine);
  }
}

// A whole day of cat time, as the room runs it: the cat grows tired and naps in its basket.
TEST(CatDay, SleepsInItsBasketEveryDay) {
  constexpr double day = 24 * 3600, dt = 0.05;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    Cat cat(test::shippedTuningPtr(), std::make_shared<Mulberry32>(seed));
    double basketSleep = 0;
    int sleepRoutines = 0;
    // 24 * 3600 / 0.05 gives 1,728,000 ticks per seed, rounded with lround so the count is exact.
    for (long i = 0; i < std::lround(day / dt); ++i) {
      for (const CatEvent& event : cat.update(dt)) {
        const auto* routine = std::get_if<RoutineStarted>(&event);
        if (routine && routine->routine == Routine::sleep) ++sleepRoutines;
      }
      const CatState& s = cat.state();
      // Time counts only while the current step is the sleep act, the routine is sleep and the cat
      // is in the basket.
      const bool asleep = s.step && s.step->type == StepType::act && s.step->act == Act::sleep;
      if (asleep && s.routine == Routine::sleep && inBasket(s)) basketSleep += dt;
    }
    EXPECT_GE(sleepRoutines, 3) << "seed " << seed;
    EXPECT_GE(basketSleep, 900) << "seed " << seed;
  }
}

}  // namespace
}  // namespace nook
