/*
 * Answers spatial questions about a cat at a point in the room: the height its body or its feet
 * rest on, how much a low ceiling near its heading makes it crawl, and a plain name for where it
 * is. Each function reads only the places tuning and the cat state passed in, and keeps nothing
 * between calls.
 */
#include "cat/walkable.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nook {

namespace {

// Probe distances ahead (+) and behind (−) of the root, and how the rating fades with distance.
constexpr double crawlProbes[] = {11, 5, 0, -8, -15};
constexpr double crawlRamp = 6, crawlHeight = 12;

// A named surface other than the floor has one height across its whole area. On the floor, the
// basket disc is checked before the rug, so where the two overlap the basket wins.
double groundOf(const CatTuning::Places& places, std::string_view surface, double x, double z, bool feet) {
  if (surface != "floor") {
    const auto* height = places.surfaceY(surface);
    if (!height) throw CatError("cat surface " + std::string(surface) + " is missing");
    return height->y;
  }
  const auto& bed = places.CATBED;
  const double d = std::hypot(x - bed.x, z - bed.z);
  // Inside the outer radius, feet between the inner and outer radius stand on the rim. The body,
  // and feet inside the inner radius, rest on the cushion.
  if (d < bed.outer) return feet && d >= bed.inner ? bed.rim : bed.cushion;
  const auto& rug = places.RUG;
  // The rug's bounds are inclusive, so a point exactly on its edge counts as rug.
  if (x >= rug.x0 && x <= rug.x1 && z >= rug.z0 && z <= rug.z1) return rug.y;
  return places.FLOOR.y;
}

}  // namespace

double bodyGround(const CatTuning::Places& places, std::string_view surface, double x, double z) {
  return groundOf(places, surface, x, z, false);
}

double footGround(const CatTuning::Places& places, std::string_view surface, double x, double z) {
  return groundOf(places, surface, x, z, true);
}

double crawlFactor(const CatState& cat, const CatTuning::Places& places) {
  // A cat that is not grounded never crawls.
  if (!cat.grounded) return 0;
  double best = 0;
  for (double k : crawlProbes) {
    const double qx = cat.pos.x + k * std::cos(cat.heading);
    const double qz = cat.pos.z + k * std::sin(cat.heading);
    for (const auto& ceiling : places.CEILINGS) {
      // Room y points down, so a positive `a` means the ceiling is above the cat. Only ceilings
      // within crawlHeight (12) above the cat count.
      const double a = cat.pos.y - ceiling.y;
      if (a <= 0 || a > crawlHeight) continue;
      // ox and oz are how far the probe lies outside the ceiling's rectangle, and are 0 when it is
      // inside. A probe 3 units beyond an edge rates 1 - 3/6 = 0.5, and one inside rates 1.
      const double ox = std::max({ceiling.x0 - qx, 0.0, qx - ceiling.x1});
      const double oz = std::max({ceiling.z0 - qz, 0.0, qz - ceiling.z1});
      // Ratings below zero never win, because best starts at 0.
      best = std::max(best, 1 - std::hypot(ox, oz) / crawlRamp);
    }
  }
  return best;
}

std::string catSpot(const CatState& cat, const CatTuning::Places& places) {
  if (cat.surface != "floor") return cat.surface;
  const double x = cat.pos.x, z = cat.pos.z;
  const auto& bed = places.CATBED;
  if (std::hypot(x - bed.x, z - bed.z) < bed.outer) return "basket";
  // Unlike crawlFactor, any ceiling above the cat counts here, with no height limit.
  for (const auto& ceiling : places.CEILINGS)
    if (ceiling.y < cat.pos.y && x >= ceiling.x0 && x <= ceiling.x1 && z >= ceiling.z0 && z <= ceiling.z1)
      return "underBed";
  const auto& rug = places.RUG;
  if (x >= rug.x0 && x <= rug.x1 && z >= rug.z0 && z <= rug.z1) return "rug";
  return "floor";
}

}  // namespace nook
