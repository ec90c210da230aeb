// The drawn body holds together through whole days of routines: every primitive stays finite,
// close to the hips and above the floor, so no stretched limb or tail streaks across the room.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "cat/cat.h"
#include "cat_fixture.h"

namespace nook {
namespace {

constexpr double floorY = 44;  // room y grows downward

struct Extremes {
  double reach = 0;       // farthest primitive surface from the hips' centre
  double longest = 0;     // largest primitive radius
  double deepest = -1e9;  // lowest primitive centre below the floor (positive: under it)
  std::string where;
};

double largest(const Vec3& r) { return std::max({r.x, r.y, r.z}); }

Extremes watchDay(std::uint32_t seed, double seconds) {
  Cat cat(test::shippedTuningPtr(), std::make_shared<Mulberry32>(seed));
  Extremes e;
  const int frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    cat.update(1.0 / 60);
    if (i % 3 != 0) continue;
    const CatModel m = cat.model();
    const Vec3 hips = m.ellipsoids.front().c;
    auto note = [&](const Vec3& point, double radius, const char* what) {
      EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z) && std::isfinite(radius))
          << what << " at frame " << i << " of seed " << seed;
      const double reach = glm::length(point - hips) + radius;
      if (reach > e.reach) {
        e.reach = reach;
        e.where = std::string(what) + " in " + std::string(routineName(cat.snapshot().routine));
      }
      e.longest = std::max(e.longest, radius);
      e.deepest = std::max(e.deepest, point.y - floorY);
    };
    for (const CatEllipsoid& part : m.ellipsoids) note(part.c, largest(part.r), "an ellipsoid");
    for (const CatEar& ear : m.ears)
      for (const Vec3& v : ear.v) note(v, 0, "an ear");
  }
  return e;
}

TEST(CatBody, HoldsTogetherThroughDaysOfRoutines) {
  for (std::uint32_t seed : {1u, 7u, 23u, 4242u}) {
    const Extremes e = watchDay(seed, 240);
    // Ears and tail tip stay within about 14 units of the hips in every pose.
    EXPECT_LT(e.reach, 20) << "seed " << seed << ": " << e.where;
    EXPECT_LT(e.longest, 5) << "seed " << seed;
    // Primitive centres stay above the floor (the paws rest on it).
    EXPECT_LT(e.deepest, 0.5) << "seed " << seed;
  }
}

}  // namespace
}  // namespace nook
