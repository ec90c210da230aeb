// Routines: what the cat does next. Each routine is planned once, when it begins, into a queue
// of walk, face, spin, jump and act steps; the next one is chosen at random by weight unless
// the cat is tired.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "cat/acts.h"
#include "cat/cat_state.h"
#include "cat/random_source.h"
#include "cat/route.h"
#include "content/cat_tuning.h"

namespace nook {

// The weight of a routine in the random choice; sleep has none (only forced or asked for).
std::optional<double> routineWeight(Routine routine);

// The routine after `current`: sleep when energy is below 0.25, else a weighted draw among
// the other weighted routines.
Routine chooseRoutine(double energy, Routine current, RandomSource& random);

// The steps of a routine, planned from the cursor (usually the cat's surface, position and
// heading). Throws CatError for places or links the tuning lacks.
std::deque<PlanStep> planRoutine(Routine routine, PlanCursor cursor, const CatTuning& tuning, RandomSource& random);

// One act a fill may choose: its weight, its duration rule and an optional stare target.
struct FillOption {
  Act act;
  double weight;
  double (*duration)(RandomSource& random);
  std::optional<Vec3> target;
};
// Acts chosen by weight until `span` seconds are filled (never the same act twice in a row
// when there is a choice); the last act is cut to the time that remains.
std::vector<PlanStep> fillActs(const std::vector<FillOption>& options, double span, RandomSource& random);

}  // namespace nook
