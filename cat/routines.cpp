/*
 * Turns a routine into a queue of plan steps for the cat, and picks which routine comes next.
 * chooseRoutine makes a weighted draw from the weights table, leaving out the current routine.
 * planRoutine wraps the starting cursor in a Planner and then, case by case, appends routes to
 * named places, timed acts, spins and jumps. Durations come either from the TimeRange table or
 * from fillActs, which packs a drawn span with weighted acts. A place name the tuning lacks makes
 * Planner::place throw CatError.
 */
#include "cat/routines.h"

#include <array>
#include <cmath>

#include "cat/rig.h"
#include "cat/walkable.h"

namespace nook {

namespace {

struct TimeRange {
  double low, high;
};
// Durations in seconds, drawn afresh for every use.
constexpr TimeRange sleepTime{900, 2400}, windowTime{300, 600}, deskTime{300, 600}, bedTime{360, 720};
constexpr TimeRange sunbatheTime{480, 900}, restTime{180, 480}, stareTime{60, 180}, booksTime{60, 150};
constexpr TimeRange peekTime{180, 360}, holdTime{60, 150}, dozeTime{90, 300};

// Uniform between the range's bounds. With stareTime, for example, a stare lasts somewhere from 60
// to 180 seconds.
double draw(RandomSource& random, TimeRange range) { return uniform(random, range.low, range.high); }

// hold, doze and doubleHold have the FillOption::duration signature, so fills can pass them as
// plain function pointers.
double hold(RandomSource& random) { return draw(random, holdTime); }
double doze(RandomSource& random) { return draw(random, dozeTime); }
// This is twice one draw, not the sum of two draws, so the result spans 120 to 300 seconds.
double doubleHold(RandomSource& random) { return 2 * draw(random, holdTime); }
// A duration rule that ignores the random source. fixed<62> always gives 6.2 seconds and fixed<40>
// gives 4.0 seconds.
template <int tenths>
double fixed(RandomSource&) {
  return tenths / 10.0;
}

// The table is indexed by the routine's integer value, so its length (routineCount) and order
// follow the Routine enumeration. routineWeight never reads the entry for sleep.
constexpr std::array<double, routineCount> weights = {0,   0.5, 1.4, 1,   1.2, 0.25, 0.35,
                                                      1.2, 0.6, 0.3, 0.4, 0.4, 0.6,  2.2};

// Collects the steps of one plan while moving the cursor along.
struct Planner {
  PlanCursor cursor;
  // tuning and random are references, so a Planner must not outlive what it was built from.
  const CatTuning& tuning;
  RandomSource& random;
  std::deque<PlanStep> steps;

  void add(std::vector<PlanStep> more) {
    for (PlanStep& s : more) steps.push_back(std::move(s));
  }
  void to(std::string_view place) { add(routeToPlace(cursor, tuning, place)); }
  // A timed act with an optional point to look at. It appends one step and leaves the cursor
  // untouched.
  void act(Act a, double dur, std::optional<Vec3> target = std::nullopt) {
    PlanStep s = actStep(a, dur);
    s.target = target;
    steps.push_back(std::move(s));
  }
  // Packs `span` seconds with acts drawn from `options` and appends them in draw order.
  void fill(double span, const std::vector<FillOption>& options) { add(fillActs(options, span, random)); }
  const CatTuning::Place& place(std::string_view name) const {
    const CatTuning::Place* p = tuning.places.place(name);
    // A missing place stops planning with CatError, naming the place, rather than yielding a
    // partial plan.
    if (!p) throw CatError("cat place " + std::string(name) + " is missing");
    return *p;
  }
};

void planHide(Planner& plan) {
  // next() below 0.5 picks the head side, otherwise the foot side. Each side pairs its hiding spot
  // with its own door place.
  const bool head = plan.random.next() < 0.5;
  const auto& spot = plan.place(head ? "hideHead" : "hideFoot");
  const auto& door = plan.place(head ? "hideHeadDoor" : "hideFootDoor");
  plan.to(door.name);
  // The walk and face steps are pushed directly, not routed, so the cursor stays at the door. The
  // plan ends back at the door, so that is where the cat finishes.
  plan.steps.push_back(walkStep(spot.pos));
  plan.steps.push_back(faceStep(spot.heading));
  // The peek lasts a drawn 180 to 360 seconds.
  plan.act(Act::peek, draw(plan.random, peekTime));
  plan.steps.push_back(walkStep(door.pos));
  plan.act(Act::lookAround, 3);
}

void planHunt(Planner& plan) {
  plan.to("rugHunt");
  plan.act(Act::hunt, 1.2);
  const auto& jump = plan.tuning.places.JUMP;
  const PlanCursor& c = plan.cursor;
  PlanStep pounce;
  pounce.type = StepType::jump;
  // The pounce lands pounceDistance ahead along the current heading, which is measured with x on
  // cos and z on sin. From (10, y, 20) at heading 0 with a distance of 30, it lands at x = 40, z =
  // 20.
  const double x = c.pos.x + jump.pounceDistance * std::cos(c.heading);
  const double z = c.pos.z + jump.pounceDistance * std::sin(c.heading);
  // The landing height is the body ground at the landing point, so a pounce that ends on the rug
  // or in the basket lands at their height, not the bare floor's.
  pounce.to = {x, bodyGround(plan.tuning.places, "floor", x, z), z};
  pounce.edge = 0;
  pounce.final = CatTuning::Final::stand;
  pounce.prep = jump.pouncePrep;
  pounce.surface = "floor";
  pounce.pounce = true;
  // This jump is built here instead of by a route, so the cursor is moved by hand. The acts that
  // follow then start from the landing point.
  plan.cursor.pos = pounce.to;
  plan.cursor.surface = "floor";
  plan.steps.push_back(std::move(pounce));
  plan.act(Act::lookAround, 4);
  plan.act(Act::washFace, 6.2);
}

}  // namespace

std::optional<double> routineWeight(Routine routine) {
  // Sleep gets no weight, so chooseRoutine never draws it. It only happens through low energy or
  // an empty candidate list.
  if (routine == Routine::sleep) return std::nullopt;
  return weights[static_cast<int>(routine)];
}

Routine chooseRoutine(double energy, Routine current, RandomSource& random) {
  // Below 0.25 energy the cat always sleeps, whatever routine it is in.
  if (energy < 0.25) return Routine::sleep;
  std::vector<Routine> candidates;
  double sum = 0;
  for (int i = 0; i < routineCount; ++i) {
    const auto routine = static_cast<Routine>(i);
    // The current routine is skipped so the same routine never follows itself. Routines without a
    // weight are skipped as well.
    if (!routineWeight(routine) || routine == current) continue;
    candidates.push_back(routine);
    sum += *routineWeight(routine);
  }
  if (candidates.empty()) return Routine::sleep;
  // Walks the candidates subtracting weights until r drops to zero or below. With weights 0.5 and
  // 1.4 (sum 1.9) and r = 1.0, the first leaves 0.5 and the second leaves -0.9, so the second is
  // chosen.
  double r = uniform(random, 0, sum);
  for (Routine routine : candidates) {
    r -= *routineWeight(routine);
    if (r <= 0) return routine;
  }
  // Covers a draw that floating-point rounding leaves just above zero after the last candidate.
  return candidates.front();
}

std::vector<PlanStep> fillActs(const std::vector<FillOption>& options, double span, RandomSource& random) {
  std::vector<PlanStep> steps;
  double total = 0;
  for (const FillOption& o : options) total += o.weight;
  double remaining = span;
  const FillOption* last = nullptr;
  // Draws until the span is used up. The last act is shortened by the min below so the total comes
  // out at exactly `span`.
  while (remaining > 0) {
    double r = uniform(random, 0, total);
    // Starting from the first option, the same subtract-until-nonpositive walk as chooseRoutine
    // picks an option in proportion to its weight.
    const FillOption* pick = &options.front();
    for (const FillOption& o : options) {
      r -= o.weight;
      if (r <= 0) {
        pick = &o;
        break;
      }
    }
    // A repeat of the previous act is thrown away and redrawn, unless there is only one option to
    // choose from.
    if (pick == last && options.size() > 1) continue;
    // The act is clipped to what remains. With 40 seconds left and a drawn 60, the act lasts 40
    // and the loop ends.
    PlanStep step = actStep(pick->act, std::min(remaining, pick->duration(random)));
    step.target = pick->target;
    remaining -= step.dur;
    steps.push_back(std::move(step));
    last = pick;
  }
  return steps;
}

std::deque<PlanStep> planRoutine(Routine routine, PlanCursor cursor, const CatTuning& tuning, RandomSource& random) {
  // The cursor arrives by value and is moved into the planner, so the caller's own cursor is not
  // changed by planning.
  Planner plan{std::move(cursor), tuning, random, {}};
  RandomSource& rnd = random;
  const auto& points = tuning.places;
  switch (routine) {
    case Routine::sleep: {
      // next() below 0.6 sends the cat to the catbed, otherwise to the bed.
      plan.to(rnd.next() < 0.6 ? "catbed" : "bed");
      plan.act(Act::knead, uniform(rnd, 3, 4.5));
      PlanStep spin;
      spin.type = StepType::spin;
      // The cat circles once before lying down, and next() decides clockwise or counter-clockwise.
      spin.turns = rnd.next() < 0.5 ? 1 : -1;
      plan.steps.push_back(std::move(spin));
      plan.act(Act::sleep, draw(rnd, sleepTime));
      plan.act(Act::wake, 10);
      break;
    }
    case Routine::stare:
      plan.to("front");
      plan.act(Act::sitStare, draw(rnd, stareTime));
      break;
    case Routine::window:
      plan.to("sill");
      // While the cat is on the sill, stares look toward OUTSIDE_POINT. The other acts carry no
      // target.
      plan.fill(draw(rnd, windowTime), {{Act::sitStare, 3, hold, points.OUTSIDE_POINT},
                                        {Act::loaf, 1.5, hold, std::nullopt},
                                        {Act::washFace, 0.8, fixed<62>, std::nullopt},
                                        {Act::lookAround, 0.8, fixed<40>, std::nullopt},
                                        {Act::yawn, 0.3, fixed<40>, std::nullopt}});
      break;
    case Routine::desk:
      plan.to("desk");
      // A short sit at the desk comes first, then a 300 to 600 second fill mostly of loafing.
      plan.act(Act::sit, 1.2);
      plan.fill(draw(rnd, deskTime), {{Act::loaf, 3, hold, std::nullopt},
                                      {Act::sleep, 1, doze, std::nullopt},
                                      {Act::washFace, 0.6, fixed<62>, std::nullopt},
                                      {Act::lookAround, 0.8, fixed<40>, std::nullopt},
                                      {Act::yawn, 0.4, fixed<40>, std::nullopt}});
      break;
    case Routine::sunbathe:
      plan.to("rug");
      plan.act(Act::groomFlank, 6);
      plan.fill(draw(rnd, sunbatheTime), {{Act::sunbathe, 4, doubleHold, std::nullopt},
                                          {Act::groomFlank, 0.6, fixed<60>, std::nullopt},
                                          {Act::washFace, 0.4, fixed<62>, std::nullopt}});
      // The sunbathe ends with a stretch after the fill, so its total is the route plus 6 seconds
      // of grooming, the fill, and 5.4 seconds of stretching.
      plan.act(Act::stretch, 5.4);
      break;
    case Routine::hunt: planHunt(plan); break;
    case Routine::explore: {
      // If next() is in [0, 1), this gives 2 or 3 random floor points. The cat sniffs at each one
      // for 2 to 3.5 seconds.
      const int visits = 2 + static_cast<int>(std::floor(2 * rnd.next()));
      for (int i = 0; i < visits; ++i) {
        const Vec3 point = randomFloorPoint(tuning, rnd);
        // Each leg is routed on the floor from wherever the cursor stands, so the visits chain one
        // after another.
        plan.add(planRoute(plan.cursor, tuning, "floor", point, std::nullopt));
        plan.act(Act::sniff, uniform(rnd, 2, 3.5));
      }
      plan.act(Act::lookAround, 4);
      break;
    }
    case Routine::bed:
      plan.to("bed");
      plan.act(Act::knead, 4);
      plan.fill(draw(rnd, bedTime), {{Act::loaf, 2.5, hold, std::nullopt},
                                     {Act::sleep, 1.5, doze, std::nullopt},
                                     {Act::groomFlank, 0.6, fixed<60>, std::nullopt},
                                     {Act::lookAround, 0.6, fixed<40>, std::nullopt}});
      break;
    case Routine::groom:
      // Groom, scratch and stretch have no route, so they play out where the cursor already is.
      plan.act(Act::washFace, 7);
      plan.act(Act::groomFlank, 6);
      break;
    case Routine::scratch:
      plan.act(Act::lookAround, 3);
      plan.act(Act::scratchEar, 3.2);
      plan.act(Act::washFace, 5.6);
      break;
    case Routine::books:
      plan.to("books");
      // The stare at the books aims at BOOKS_POINT for 60 to 150 seconds.
      plan.act(Act::sitStare, draw(rnd, booksTime), points.BOOKS_POINT);
      plan.act(Act::lookAround, 4);
      break;
    case Routine::stretch:
      plan.act(Act::stretch, 5.4);
      plan.act(Act::yawn, 4);
      break;
    case Routine::hide: planHide(plan); break;
    case Routine::rest:
      // Rest fills 180 to 480 seconds in place, with no route.
      plan.fill(draw(rnd, restTime), {{Act::loaf, 2, hold, std::nullopt},
                                      {Act::sleep, 1.5, doze, std::nullopt},
                                      {Act::washFace, 0.6, fixed<62>, std::nullopt},
                                      {Act::groomFlank, 0.5, fixed<60>, std::nullopt},
                                      {Act::lookAround, 0.6, fixed<40>, std::nullopt}});
      break;
  }
  return std::move(plan.steps);
}

}  // namespace nook
