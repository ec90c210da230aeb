/*
 * Builds plan steps for moving the cat. planRoute takes the chain of surfaces from surfaceRoute,
 * and for each link it walks to the link start, faces along the link and adds a jump, then walks
 * to the goal. Floor walks go through floorRoute, which adds via points for deep ends, a detour
 * waypoint when the straight line would cross the cat-bed circle, and arc points around it. The
 * PlanCursor carries surface, position and heading from call to call, so steps must be planned in
 * the order they will run.
 */
#include "cat/route.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include <glm/geometric.hpp>

#include "cat/rig.h"
#include "cat/walkable.h"
#include "core/numbers.h"

namespace nook {

namespace {

// Arcs around the basket run this much outside the avoid circle, in pieces of at most this angle.
constexpr double arcMargin = 0.5, arcStep = pi / 6;

using Point = glm::dvec2;  // (x, z)

// Finds the point of ab closest to centre by clamping the projection t to [0, 1]; a zero-length
// segment tests a alone.
bool segmentComesCloser(Point a, Point b, Point centre, double r) {
  const Point ab = b - a;
  const double len2 = glm::dot(ab, ab);
  const double t = len2 > 0 ? std::clamp(glm::dot(centre - a, ab) / len2, 0.0, 1.0) : 0.0;
  return glm::distance(a + ab * t, centre) < r;
}

// From angle 0 to π/2, n = ceil((π/2)/(π/6)) = 3, giving 4 points on radius r + 0.5 that include
// both ends.
std::vector<Point> arcPoints(Point from, Point to, Point centre, double r) {
  const double radius = r + arcMargin;
  const double alpha = std::atan2(from.y - centre.y, from.x - centre.x);
  const double delta = wrap(std::atan2(to.y - centre.y, to.x - centre.x) - alpha);
  // other is the complementary way round; a delta of 0 makes it one full negative turn.
  const double other = delta == 0 ? -tau : delta - tau * (delta > 0 ? 1 : -1);
  // The way round whose middle lies at the smaller z.
  const double arc = std::sin(alpha + delta / 2) <= std::sin(alpha + other / 2) ? delta : other;
  const int n = std::max(1, static_cast<int>(std::ceil(std::abs(arc) / arcStep)));
  std::vector<Point> points;
  for (int i = 0; i <= n; ++i) {
    const double angle = alpha + arc * i / n;
    points.push_back(centre + radius * Point(std::cos(angle), std::sin(angle)));
  }
  return points;
}

const CatTuning::Link* findLink(const CatTuning& tuning, const std::string& from, const std::string& to) {
  for (const auto& link : tuning.places.LINKS)
    if (link.from == from && link.to == to) return &link;
  return nullptr;
}

// Surfaces to pass through after `from` to reach `to`; empty when already there or unreachable.
std::vector<std::string> surfaceRoute(const CatTuning& tuning, const std::string& from, const std::string& to) {
  // A breadth-first search that keeps a whole path per queue entry; reached marks surfaces already
  // queued, so the first path found has the fewest jumps.
  if (from == to) return {};
  std::deque<std::vector<std::string>> queue{{from}};
  std::vector<std::string> reached{from};
  while (!queue.empty()) {
    const std::vector<std::string> path = queue.front();
    queue.pop_front();
    for (const auto& link : tuning.places.LINKS) {
      if (link.from != path.back()) continue;
      if (std::find(reached.begin(), reached.end(), link.to) != reached.end()) continue;
      reached.push_back(link.to);
      std::vector<std::string> next = path;
      next.push_back(link.to);
      // The returned path leaves out the starting surface.
      if (link.to == to) return {next.begin() + 1, next.end()};
      queue.push_back(std::move(next));
    }
  }
  return {};
}

}  // namespace

PlanStep walkStep(const Vec3& to) {
  PlanStep step;
  step.type = StepType::walk;
  step.to = to;
  return step;
}

PlanStep faceStep(double heading) {
  PlanStep step;
  step.type = StepType::face;
  step.heading = heading;
  return step;
}

std::vector<Point> floorRoute(const CatTuning::Places& places, Point a, Point b) {
  const auto& floor = places.FLOOR;
  const Point centre{places.CATBED_AVOID.x, places.CATBED_AVOID.z};
  const double r = places.CATBED_AVOID.r;
  std::vector<Point> waypoints;
  Point s = a;
  // A start deeper than viaFrom first goes to z = via at the same x, and a deep end gets the
  // matching via point just before it.
  if (a.y > floor.viaFrom) {
    s = {a.x, floor.via};
    waypoints.push_back(s);
  }
  const std::optional<Point> e = b.y > floor.viaFrom ? std::optional<Point>(Point{b.x, floor.via}) : std::nullopt;
  // The detour waypoint is added when the leg between the via-adjusted ends passes inside the
  // avoid circle.
  if (segmentComesCloser(s, e.value_or(b), centre, r)) waypoints.push_back({floor.detour[0], floor.detour[1]});
  if (e) waypoints.push_back(*e);
  waypoints.push_back(b);

  std::vector<Point> route;
  Point previous = a;
  for (const Point& t : waypoints) {
    // An arc replaces only legs whose two ends are both outside the circle; a leg touching its
    // inside runs straight.
    if (glm::distance(previous, centre) >= r && glm::distance(t, centre) >= r &&
        segmentComesCloser(previous, t, centre, r)) {
      const auto arc = arcPoints(previous, t, centre, r);
      route.insert(route.end(), arc.begin(), arc.end());
    }
    route.push_back(t);
    previous = t;
  }
  return route;
}

std::vector<PlanStep> walkSteps(PlanCursor& cursor, const CatTuning& tuning, const Vec3& q) {
  std::vector<PlanStep> steps;
  if (std::hypot(q.x - cursor.pos.x, q.z - cursor.pos.z) >= 0.3) {
    if (cursor.surface != "floor") {
      steps.push_back(walkStep(q));
    } else {
      // Floor waypoints take q's height; move settles y onto the surface while grounded.
      for (const Point& p : floorRoute(tuning.places, {cursor.pos.x, cursor.pos.z}, {q.x, q.z}))
        steps.push_back(walkStep({p.x, q.y, p.y}));
    }
  }
  cursor.pos = q;
  return steps;
}

std::vector<PlanStep> planRoute(PlanCursor& cursor, const CatTuning& tuning, const std::string& surface, const Vec3& p,
                                std::optional<double> heading) {
  std::vector<PlanStep> steps;
  for (const std::string& next : surfaceRoute(tuning, cursor.surface, surface)) {
    const CatTuning::Link* link = findLink(tuning, cursor.surface, next);
    if (!link) throw CatError("cat link " + cursor.surface + "→" + next + " is missing");
    for (PlanStep& s : walkSteps(cursor, tuning, link->start)) steps.push_back(std::move(s));
    // The link's x-z direction, used for the face step and for the cursor heading after the jump.
    const double linkHeading = std::atan2(link->end.z - link->start.z, link->end.x - link->start.x);
    steps.push_back(faceStep(linkHeading));
    PlanStep jump;
    jump.type = StepType::jump;
    jump.to = link->end;
    jump.edge = link->edge;
    jump.final = link->final;
    jump.prep = tuning.places.JUMP.prep;
    jump.surface = next;
    steps.push_back(std::move(jump));
    // The cursor moves to the link end facing along the link, so the next leg starts there.
    cursor = {next, link->end, linkHeading};
  }
  for (PlanStep& s : walkSteps(cursor, tuning, p)) steps.push_back(std::move(s));
  if (heading) {
    steps.push_back(faceStep(*heading));
    cursor.heading = *heading;
  }
  return steps;
}

std::vector<PlanStep> routeToPlace(PlanCursor& cursor, const CatTuning& tuning, std::string_view name) {
  const CatTuning::Place* place = tuning.places.place(name);
  if (!place) throw CatError("cat place " + std::string(name) + " is missing");
  return planRoute(cursor, tuning, place->surface, place->pos, place->heading);
}

Vec3 randomFloorPoint(const CatTuning& tuning, RandomSource& random) {
  const auto& places = tuning.places;
  const auto& floor = places.FLOOR;
  const auto& avoid = places.CATBED_AVOID;
  // z is drawn in the floor band and x within a half-width of z·visible − margin, capped on the
  // right by floor.right; a draw inside the avoid circle is retried.
  for (int i = 0; i < 20; ++i) {
    const double z = uniform(random, floor.zMin, floor.zMax);
    const double half = z * floor.visible - floor.margin;
    const double x = uniform(random, -half, std::min(half, floor.right));
    if (std::hypot(x - avoid.x, z - avoid.z) > avoid.r) return {x, bodyGround(places, "floor", x, z), z};
  }
  const CatTuning::Place* front = places.place("front");
  if (!front) throw CatError("cat place front is missing");
  return front->pos;
}

}  // namespace nook
