/*
 * Reduces each part's shape to a few room points that bound it, by visiting the shape variant with
 * PointsOf, which appends to the caller's vector. objectPoints joins the points of every part of
 * every matching object into one list.
 */
#include "view/corner_points.h"

#include <algorithm>
#include <cmath>

namespace nook::view {

namespace {

struct PointsOf {
  std::vector<glm::dvec3>& out;

  void operator()(const QuadShape& q) const {
    out.push_back(q.origin);
    out.push_back(q.origin + q.u);
    out.push_back(q.origin + q.v);
    out.push_back(q.origin + q.u + q.v);
  }
  // The eight corners of the box turned by its yaw about the vertical; roll is ignored.
  void operator()(const RoundedShape& r) const {
    const double c = std::cos(r.yaw), s = std::sin(r.yaw);
    for (int i = 0; i < 8; ++i) {
      // Bit 0 of i picks the sign on x, bit 1 on y and bit 2 on z, so i = 0..7 covers all eight
      // corners; for example, i = 5 gives (+x, -y, +z) halves.
      const glm::dvec3 local{(i & 1 ? 0.5 : -0.5) * r.size.x, (i & 2 ? 0.5 : -0.5) * r.size.y,
                             (i & 4 ? 0.5 : -0.5) * r.size.z};
      // Rotation about the vertical y axis: x' = x·cos − z·sin and z' = x·sin + z·cos, while y
      // stays as it is.
      out.push_back(r.center + glm::dvec3{local.x * c - local.z * s, local.y, local.x * s + local.z * c});
    }
  }
  void operator()(const EllipsoidsShape& e) const {
    for (const Ellipsoid& item : e.items) {
      // A cube of the largest radius holds the ellipsoid whatever its proportions, so only two
      // opposite cube corners are pushed for each item.
      const double big = std::max({item.radii.x, item.radii.y, item.radii.z});
      out.push_back(item.center - glm::dvec3{big});
      out.push_back(item.center + glm::dvec3{big});
    }
  }
  void operator()(const TubeShape& t) const {
    const double big = std::max(t.radius, t.bottomRadius);
    // The tube's centre is a floor point whose .y is room z, and top and bottom are room y values,
    // so these are two opposite corners of its bounding box.
    out.push_back({t.center.x - big, t.top, t.center.y - big});
    out.push_back({t.center.x + big, t.bottom, t.center.y + big});
  }
  void operator()(const DiscShape& d) const {
    out.push_back({d.center.x - d.outer, d.y, d.center.y - d.outer});
    out.push_back({d.center.x + d.outer, d.y, d.center.y + d.outer});
  }
};

}  // namespace

std::vector<glm::dvec3> cornerPoints(const PartDefinition& part) {
  std::vector<glm::dvec3> out;
  std::visit(PointsOf{out}, part.shape);
  return out;
}

std::vector<glm::dvec3> objectPoints(const std::vector<ObjectDefinition>& objects, std::string_view id) {
  std::vector<glm::dvec3> out;
  for (const ObjectDefinition& object : objects) {
    // Several objects may share an id, and all of them count; the result is empty when none match.
    if (object.id != id) continue;
    for (const PartDefinition& part : object.parts) {
      std::vector<glm::dvec3> points = cornerPoints(part);
      out.insert(out.end(), points.begin(), points.end());
    }
  }
  return out;
}

}  // namespace nook::view
