// The cat: its creation, the order of one update, requests, direct placing and the signals it
// sends ("routine", "step", "landed"). The room runtime owns one Cat, calls update from its frame
// loop in sub-steps of at most CAT.maxDt, and puts the returned signals on its bus.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cat/acts.h"
#include "cat/cat_model.h"
#include "cat/cat_state.h"
#include "cat/random_source.h"
#include "cat/route.h"
#include "content/cat_tuning.h"
#include "core/json.h"

namespace nook {

class Cat {
 public:
  // A cat asleep in its basket (place `catbed`; throws CatError "cat place catbed is missing"
  // without it), with a starting plan of the last 7 s of a nap and a 10 s wake-up.
  Cat(std::shared_ptr<const CatTuning> tuning, std::shared_ptr<RandomSource> random);

  // One update of dt seconds (cut to CAT.maxDt). Answers the signals it sent, in order, each a
  // JSON record with "kind". Throws CatError (and the errors of planning and jumping); the
  // update of that frame is then abandoned.
  std::vector<Json> update(double dt);

  // The drawable body for this frame; remembers the head position for the look angles.
  CatModel model();

  // Asks for a routine by name, taken at the next update; names outside the list are ignored.
  void request(std::string_view routine);

  // Puts the cat straight into an act at a place, 2 s into a 600 s act. Throws CatError
  // "cat activity <name> is unknown" or "cat place <name> is missing" before changing anything.
  void place(std::string_view placeName, std::string_view actName);

  // The viewer's room position, so the cat looks at the viewer.
  void setCameraPoint(const Vec3& point) { looks_.camera = point; }

  // routine, surface, step (type and activity), activity, pos, heading, energy.
  Json snapshot() const;

  const CatState& state() const { return state_; }
  const CatTuning& tuning() const { return *tuning_; }

 private:
  StepOutput runStep(PlanStep& step, double dt);
  PlanCursor cursor() const;

  std::shared_ptr<const CatTuning> tuning_;
  std::shared_ptr<RandomSource> random_;
  LookPoints looks_;
  CatState state_;
};

}  // namespace nook
