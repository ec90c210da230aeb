/*
 * Finds a close-up pose for a focus entry. focusPoints gathers the points to frame. fitFocus sets
 * the distance by projecting those points again and again with measureFrame, then recentre shifts
 * the eye so that the points' projected middle sits at the screen centre. interpolateFocus blends
 * the from and to poses of a transition.
 */
#include "view/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numbers.h"
#include "view/corner_points.h"

namespace nook::view {

FrameMeasure measureFrame(const Projection& projection, const ViewPose& pose, const std::vector<glm::dvec3>& points) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // lo starts at +∞ and hi at −∞, so the first projected point sets both.
  glm::dvec2 lo{inf}, hi{-inf};
  bool any = false;
  for (const glm::dvec3& p : points) {
    const std::optional<glm::dvec2> ndc = projectPoint(projection, pose, p);
    if (!ndc) continue;
    any = true;
    lo = glm::min(lo, *ndc);
    hi = glm::max(hi, *ndc);
  }
  // When no point is in front of the eye, every measure is 0; fitFocus then leaves its distance
  // unchanged.
  if (!any) return {};
  const glm::dvec2 extent = hi - lo;
  // For example, lo (−0.5, −0.2) and hi (0.3, 0.4) give an extent of (0.8, 0.6), so span 0.4,
  // cover 0.3 and centre (−0.1, 0.1).
  return {std::max(extent.x, extent.y) / 2, std::min(extent.x, extent.y) / 2, (lo + hi) / 2.0};
}

std::vector<glm::dvec3> focusPoints(const RoomDefinition& room, std::string_view id) {
  const FocusDefinition* entry = findIn(room.focus, id);
  if (!entry) return {};
  std::vector<glm::dvec3> points;
  // An area overrides the objects; each bit picks min or max on one axis, as in cornerPoints.
  if (entry->area) {
    for (int i = 0; i < 8; ++i)
      points.push_back({i & 1 ? entry->area->max.x : entry->area->min.x,
                        i & 2 ? entry->area->max.y : entry->area->min.y,
                        i & 4 ? entry->area->max.z : entry->area->min.z});
    return points;
  }
  // Points of the `also` objects are appended after the key's own, with duplicates kept.
  points = objectPoints(room.objects, id);
  for (const std::string& other : entry->also) {
    std::vector<glm::dvec3> more = objectPoints(room.objects, other);
    points.insert(points.end(), more.begin(), more.end());
  }
  return points;
}

namespace {

ViewPose poseAtDistance(const glm::dvec3& centre, double yaw, double pitch, double d) {
  const glm::dvec3 dir = viewDirection(yaw, pitch);
  // The eye sits d back along the view direction; room x and z go into the floor-plan eye and room
  // y into height.
  return {{centre.x - dir.x * d, centre.z - dir.z * d}, centre.y - dir.y * d, yaw, pitch};
}

ViewPose moved(ViewPose pose, const glm::dvec3& by) {
  pose.eye += glm::dvec2{by.x, by.z};
  pose.height += by.y;
  return pose;
}

// Moves the pose sideways and up so the projected centre of the points lands on the screen centre.
ViewPose recentre(const ViewPose& pose, const Projection& projection, const std::vector<glm::dvec3>& points) {
  const glm::dvec3 right = viewRight(pose.yaw);
  const glm::dvec3 up = viewUp(pose.yaw, pose.pitch);
  const glm::dvec2 c0 = measureFrame(projection, pose, points).centre;
  // A finite difference: how far the projected centre moves for one unit of eye movement right (a)
  // and up (b).
  const glm::dvec2 a = measureFrame(projection, moved(pose, right), points).centre - c0;
  const glm::dvec2 b = measureFrame(projection, moved(pose, up), points).centre - c0;
  const double det = a.x * b.y - a.y * b.x;
  if (det == 0) return pose;
  // Cramer's rule solves h·a + q·b = −c0, a single linear step that assumes the centre moves in
  // proportion to the eye. When det is 0 the two moves cannot be told apart, so the pose is kept.
  const double h = (-c0.x * b.y + b.x * c0.y) / det;
  const double q = (-a.x * c0.y + c0.x * a.y) / det;
  return moved(pose, right * h + up * q);
}

}  // namespace

std::optional<ViewPose> fitFocus(const RoomDefinition& room, std::string_view id, const Projection& projection) {
  const FocusDefinition* entry = findIn(room.focus, id);
  if (!entry) return std::nullopt;
  const std::vector<glm::dvec3> points = focusPoints(room, id);
  if (points.empty()) return std::nullopt;

  glm::dvec3 lo = points.front(), hi = points.front();
  for (const glm::dvec3& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::dvec3 centre = (lo + hi) / 2.0;
  double radius = 0;
  // radius is the distance from the box centre to the farthest point; it only seeds the first
  // distance guess.
  for (const glm::dvec3& p : points) radius = std::max(radius, glm::length(p - centre));

  const double yaw = radians(entry->yaw), pitch = radians(entry->pitch);
  double d = focusStartRadii * radius;
  if (entry->distance) {
    d = *entry->distance;
  } else {
    const double fill = entry->cover ? coverFill : entry->fill;
    for (int pass = 0; pass < focusPasses; ++pass) {
      const FrameMeasure m = measureFrame(projection, poseAtDistance(centre, yaw, pitch, d), points);
      const double measure = entry->cover ? m.cover : m.span;
      // Projected size falls roughly as 1/distance, so scaling d by measure/fill pulls the measure
      // toward fill. For example, a span of 0.5 against a fill of 0.8 gives d·0.625. Perspective
      // is not exactly proportional, so several passes refine the result. With cover, coverFill
      // 1.04 makes the smaller half-extent slightly overflow the screen edge at ±1.
      if (measure > 0) d = d * measure / fill;
    }
  }
  return recentre(poseAtDistance(centre, yaw, pitch, d), projection, points);
}

ViewPose interpolateFocus(const FocusTransition& t) {
  const double p = std::clamp(t.progress, 0.0, 1.0);
  // Smoothstep 3p² − 2p³ starts and ends with zero slope; p = 0.5 gives 0.5.
  const double s = 3 * p * p - 2 * p * p * p;
  ViewPose out;
  out.eye = t.from.eye + (t.to.eye - t.from.eye) * s;
  out.height = lerp(t.from.height, t.to.height, s);
  out.yaw = t.from.yaw + wrap(t.to.yaw - t.from.yaw) * s;
  out.pitch = lerp(t.from.pitch, t.to.pitch, s);
  return out;
}

}  // namespace nook::view
