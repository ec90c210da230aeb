/*
 * Builds the walkable area from the room and moves the viewer's circle through it. Obstacles are
 * box footprints in (x, z) of floor-standing objects. blockerAt tests a point against the walk
 * rectangle inset by the radius and each footprint grown by it. moveWithin moves along x and then
 * z, so a blocked diagonal still slides along the free axis.
 */
#include "view/walk_area.h"

#include <algorithm>
#include <limits>

#include "view/corner_points.h"

namespace nook::view {

std::optional<WalkArea> buildWalkArea(const RoomDefinition& room) {
  if (!room.camera.walk) return std::nullopt;
  WalkArea area{*room.camera.walk, {}};
  const CameraWalk& w = area.walk;
  const double walkArea = (w.max.x - w.min.x) * (w.max.y - w.min.y);
  for (const ObjectDefinition& object : room.objects) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    glm::dvec2 lo{inf}, hi{-inf};
    double lowest = -inf, top = inf;  // y grows downward
    for (const PartDefinition& part : object.parts) {
      for (const glm::dvec3& p : cornerPoints(part)) {
        lo = glm::min(lo, glm::dvec2{p.x, p.z});
        hi = glm::max(hi, glm::dvec2{p.x, p.z});
        lowest = std::max(lowest, p.y);
        top = std::min(top, p.y);
      }
    }
    // An object with no corner points leaves lo at +inf and is skipped.
    if (lo.x > hi.x) continue;
    // Objects that are too large are dropped so room shells never block. Example: a 100×80 walk
    // area allows up to 4000 of footprint, so a 60×70 box is left out.
    const bool reachesFloor = lowest >= w.floor - floorGap;
    const bool risesAboveFloor = top <= w.floor - minHeight;
    const bool smallerThanShell = (hi.x - lo.x) * (hi.y - lo.y) <= shellShare * walkArea;
    if (reachesFloor && risesAboveFloor && smallerThanShell) area.obstacles.push_back({object.id, lo, hi});
  }
  return area;
}

std::optional<std::string> blockerAt(const WalkArea& area, glm::dvec2 p) {
  const double r = area.walk.radius;
  if (p.x < area.walk.min.x + r || p.x > area.walk.max.x - r || p.y < area.walk.min.y + r || p.y > area.walk.max.y - r)
    return wallBlocker;
  for (const Obstacle& o : area.obstacles)
    if (o.min.x - r < p.x && p.x < o.max.x + r && o.min.y - r < p.y && p.y < o.max.y + r) return o.id;
  return std::nullopt;
}

namespace {

std::optional<std::string> moveAxis(const WalkArea& area, glm::dvec2& p, glm::dvec2 delta) {
  const std::optional<std::string> blocker = blockerAt(area, p + delta);
  if (!blocker) {
    p += delta;
    return std::nullopt;
  }
  // Bisection keeps low free and high blocked. After 12 steps the stop lies within 1/4096 of the
  // move before contact.
  double low = 0, high = 1;
  for (int i = 0; i < contactSteps; ++i) {
    const double mid = (low + high) / 2;
    if (blockerAt(area, p + delta * mid))
      high = mid;
    else
      low = mid;
  }
  p += delta * low;
  return blocker;
}

}  // namespace

MoveResult moveWithin(const WalkArea& area, glm::dvec2 from, glm::dvec2 delta) {
  MoveResult out{from, {}};
  for (const glm::dvec2 axis : {glm::dvec2{delta.x, 0}, glm::dvec2{0, delta.y}}) {
    const std::optional<std::string> blocker = moveAxis(area, out.position, axis);
    if (blocker && std::find(out.blockers.begin(), out.blockers.end(), *blocker) == out.blockers.end())
      out.blockers.push_back(*blocker);
  }
  return out;
}

}  // namespace nook::view
