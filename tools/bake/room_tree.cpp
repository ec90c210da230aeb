// The tree in front of the window: a trunk rising from the pavement below,
// a few bare branches and a crown of about a thousand leaf clumps that thin out
// with the season and bend in the wind above y 40.
#include <cmath>

#include "tools/bake/room_objects.h"
#include "tools/bake/world_objects.h"

namespace nook::bake {

namespace {

constexpr double kTrunkX = -44;
constexpr double kTrunkZ = 132;

struct Clump {
  Vec3 centre;
  Vec3 radii;
  int leaves;
};

// The crown fills the window's left side and leaves the street visible on the right.
const Clump kClumps[] = {
    {{-44, -4, 132}, {17, 15, 14}, 200},  {{-60, 2, 128}, {13, 12, 12}, 130},   {{-30, 6, 126}, {12, 11, 11}, 130},
    {{-50, -24, 136}, {14, 12, 12}, 150}, {{-32, -18, 130}, {11, 10, 10}, 110}, {{-66, -14, 138}, {11, 11, 10}, 100},
    {{-40, 16, 120}, {12, 8, 9}, 90},     {{-24, -6, 120}, {8, 8, 8}, 96},
};

}  // namespace

void addTree(std::vector<Json>& objects) {
  std::vector<Ellipsoid> light;
  std::vector<Ellipsoid> dark;
  std::uint32_t n = 0;
  for (const Clump& clump : kClumps) {
    for (int i = 0; i < clump.leaves; ++i, ++n) {
      // Leaves gather toward each clump's surface; those low and inside are darker.
      const double azimuth = hashRange(0, 6.283185307179586, 91, n);
      const double cosPolar = hashRange(-1, 1, 92, n);
      const double sinPolar = std::sqrt(1 - cosPolar * cosPolar);
      const double r = 0.45 + 0.55 * std::sqrt(hash01(93, n));
      const Vec3 at{clump.centre.x + clump.radii.x * r * sinPolar * std::cos(azimuth),
                    clump.centre.y + clump.radii.y * r * cosPolar,
                    clump.centre.z + clump.radii.z * r * sinPolar * std::sin(azimuth)};
      const Ellipsoid leaf{at,
                           {hashRange(2.2, 3.2, 94, n), hashRange(0.7, 1.1, 95, n), hashRange(1.5, 2.3, 96, n)},
                           hashRange(0, 3.14159, 97, n),
                           hashRange(-0.8, 0.8, 98, n)};
      const bool shaded = cosPolar > 0.35 || r < 0.7;
      (shaded ? dark : light).push_back(leaf);
    }
  }

  // Branches fork from the trunk's top toward the clumps.
  std::vector<Ellipsoid> branches;
  const Vec3 fork{kTrunkX, 14, kTrunkZ};
  for (const Clump& clump : kClumps) {
    const Vec3 to = clump.centre - fork;
    const double horizontal = std::sqrt(to.x * to.x + to.z * to.z);
    const double length = std::sqrt(horizontal * horizontal + to.y * to.y);
    if (length < 4) continue;
    const double lean = std::atan2(horizontal, -to.y);
    const double heading = std::atan2(to.z, to.x);
    branches.push_back({fork + to * 0.5, {0.8, length / 2, 0.8}, heading, -lean});
  }

  const Sway sway{40, 0.012};
  objects.push_back(object("tree", {
                                       tube(kTrunkX, kTrunkZ, 2.6, 4.6, 8, kStreet, false, paint("bark"), Shadow::sun),
                                       ellipsoids(branches, paint("bark"), Shadow::sun, false),
                                       ellipsoids(light, paint("treeLeaf"), Shadow::none, true, &sway),
                                       ellipsoids(dark, paint("treeLeafD"), Shadow::none, true, &sway),
                                   }));
}

Json roomObjects(const RoomTextures& textures) {
  std::vector<Json> objects;
  addShell(objects, textures);
  addWallDecor(objects, textures);
  addDeskCorner(objects, textures);
  addSleepingCorner(objects, textures);
  addLivingCorner(objects, textures);
  addTree(objects);
  return Json(std::move(objects));
}

}  // namespace nook::bake
