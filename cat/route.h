// Routes through the room: which links to jump along to reach another surface (a breadth-first
// search over the links), and the floor paths between two points that keep clear of the cat bed
// (the via rule for deep points, the detour, and arcs around the basket).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "cat/cat_state.h"
#include "cat/random_source.h"
#include "content/cat_tuning.h"

namespace nook {

// Where a plan under construction has brought the cat so far.
struct PlanCursor {
  std::string surface;
  Vec3 pos{};
  double heading = 0;
};

// Walk, face and jump steps from the cursor to point p on `surface`, ending with a face to
// `heading` when given; moves the cursor. A surface no links reach is walked toward on the
// current one. Throws CatError for a missing link or surface.
std::vector<PlanStep> planRoute(PlanCursor& cursor, const CatTuning& tuning, const std::string& surface, const Vec3& p,
                                std::optional<double> heading);

// The route to a named place, ending facing its heading. Throws CatError
// "cat place <name> is missing".
std::vector<PlanStep> routeToPlace(PlanCursor& cursor, const CatTuning& tuning, std::string_view name);

// Walk steps from the cursor to q (none closer than 0.3); moves the cursor to q.
std::vector<PlanStep> walkSteps(PlanCursor& cursor, const CatTuning& tuning, const Vec3& q);

// The waypoints of a floor path from a to b (x-z points), without a, arcs included.
std::vector<glm::dvec2> floorRoute(const CatTuning::Places& places, glm::dvec2 a, glm::dvec2 b);

// A point of the visible floor away from the cat bed, for exploring (place `front` after 20
// failed tries).
Vec3 randomFloorPoint(const CatTuning& tuning, RandomSource& random);

PlanStep walkStep(const Vec3& to);
PlanStep faceStep(double heading);

}  // namespace nook
