// The cat: its creation, the order of one update, requests, direct placing and the events it
// reports (a routine chosen, a step begun, a landing). The room owns one Cat, calls update from
// its frame loop in sub-steps of at most CAT.maxDt, and turns the returned events into the
// bus's signals.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cat/acts.h"
#include "cat/cat_model.h"
#include "cat/cat_state.h"
#include "cat/random_source.h"
#include "cat/route.h"
#include "content/cat_tuning.h"

namespace nook {

// A routine was chosen or requested and planned (the "routine" signal).
struct RoutineStarted {
  Routine routine = Routine::sleep;
  bool operator==(const RoutineStarted&) const = default;
};
// The next step of the plan began on `surface` (the "step" signal); an act step names its act.
struct StepStarted {
  StepType type = StepType::act;
  std::optional<Act> activity;
  std::string surface;
  bool operator==(const StepStarted&) const = default;
};
// A jump came down on `surface` (the "landed" signal).
struct CatLanded {
  std::string surface;
  bool operator==(const CatLanded&) const = default;
};
using CatEvent = std::variant<RoutineStarted, StepStarted, CatLanded>;
using CatEvents = std::vector<CatEvent>;

// What the cat is doing and where, as inspection reports it.
struct CatSnapshot {
  Routine routine = Routine::sleep;
  std::string surface;
  std::optional<StepType> step;  // none between steps
  std::optional<Act> activity;   // the act of an act step
  Vec3 pos{0};
  double heading = 0;
  double energy = 0;
  bool operator==(const CatSnapshot&) const = default;
};

class Cat {
 public:
  // A cat asleep in its basket (place `catbed`; throws CatError "cat place catbed is missing"
  // without it), with a starting plan of the last 7 s of a nap and a 10 s wake-up.
  Cat(std::shared_ptr<const CatTuning> tuning, std::shared_ptr<RandomSource> random);

  // One update of dt seconds (cut to CAT.maxDt). Answers what happened, in order. Throws
  // CatError (and the errors of planning and jumping); the update of that frame is then
  // abandoned.
  CatEvents update(double dt);

  // The drawable body for this frame; remembers the head position for the look angles.
  CatModel model();

  // Asks for a routine by name, taken at the next update; names outside the list are ignored.
  void request(std::string_view routine);

  // Puts the cat straight into an act at a place, 2 s into a 600 s act. Throws CatError
  // "cat activity <name> is unknown" or "cat place <name> is missing" before changing anything.
  void place(std::string_view placeName, std::string_view actName);

  // The viewer's room position, so the cat looks at the viewer.
  void setCameraPoint(const Vec3& point) { looks_.camera = point; }

  CatSnapshot snapshot() const;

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
