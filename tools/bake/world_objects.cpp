// The street scene; see world_objects.h. Units are room units (about 2.7 cm):
// the pavement lies 192 units below the room's floor, the houses across the
// street stand 420 units from the window.
#include "tools/bake/world_objects.h"

#include <cmath>
#include <string>

namespace nook::bake {

namespace {

constexpr double kNearKerb = 190;    // z of the kerb on our side
constexpr double kFarKerb = 430;     // z of the kerb across the street
constexpr double kFronts = 520;      // z of the house fronts across the street
constexpr double kBackRow = 860;     // z of the fronts of the row behind, up the hill
constexpr double kBackRowRise = 90;  // how much higher the back row's ground lies

// One house: a front of `width` by `height` (to the eaves) at z `front`, its
// ground at `ground`, from x `left` (as seen from the window, x grows to the right).
struct House {
  std::string id;
  double left;
  double width;
  double height;
  double roof;  // height of the ridge above the eaves
  double ground;
  double front;
  int storeys;
  int bays;
  std::string wall;
};

// A house front texture, day or night. Night fronts paint every pane "litWindow"
// with its own window number, so each window lights on its own schedule.
IndexImage paintFront(const Paints& p, const House& h, bool night, int& nextWindow) {
  const int w = static_cast<int>(std::round(h.width / 3));
  const int hgt = static_cast<int>(std::round(h.height / 3));
  IndexImage image(w, hgt, p(h.wall));
  const std::uint32_t seed =
      hash32(static_cast<std::uint32_t>(h.left * 10 + 5000), static_cast<std::uint32_t>(h.front));
  // Plaster texture, a plinth and a cornice. The plaster's flecks are light and sparse: dark
  // ones read as dirt across the street, and "pave" would turn wet or white with the weather.
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x)
      if (hash01(seed, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) < 0.015)
        image.set(x, y, p("trim"));
  image.rect(0, 0, w, 3, p("trim"));
  image.rect(0, hgt - 8, w, hgt, p("pave"));
  const int storeyHeight = (hgt - 10) / h.storeys;
  const int bayWidth = w / h.bays;
  const int doorBay = static_cast<int>(hash32(seed, 1) % static_cast<std::uint32_t>(h.bays));
  for (int storey = 0; storey < h.storeys; ++storey) {
    const int top = 5 + storey * storeyHeight;
    image.rect(0, top + storeyHeight - 1, w, top + storeyHeight, p("trim"));  // string course
    for (int bay = 0; bay < h.bays; ++bay) {
      const int x0 = bay * bayWidth + bayWidth / 2 - 4;
      const bool groundFloor = storey == h.storeys - 1;
      if (groundFloor && bay == doorBay) {
        image.rect(x0 - 1, top + 4, x0 + 9, top + storeyHeight - 1, p("trim"));
        image.rect(x0 + 1, top + 6, x0 + 7, top + storeyHeight - 1, p("doorWood"));
        continue;
      }
      const int y0 = top + 5;
      const int y1 = top + storeyHeight - 6;
      image.rect(x0 - 1, y0 - 1, x0 + 9, y1 + 2, p("trim"));
      const int number = 1 + (nextWindow++ % 255);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x0 + 8; ++x) {
          const bool bar = x == x0 + 4 || y == y0 + (y1 - y0) / 3;
          if (bar)
            image.set(x, y, p("trim"));
          else if (night)
            image.set(x, y, p("litWindow"), number);
          else
            image.set(x, y, p("glass"));
        }
      image.rect(x0 - 1, y1 + 1, x0 + 9, y1 + 2, p("pave"));  // sill
    }
  }
  return image;
}

// A house as quads: the textured front (facing -z, toward the window), plain
// sides and back and a pitched roof. The houses of a row stand wall to wall, so
// their gable ends are hidden.
Json house(const Paints& p, TextureSet& set, const House& h, int& nextWindow) {
  const int windowsBefore = nextWindow;
  const std::string day = set.add(h.id + "-day", paintFront(p, h, false, nextWindow), true);
  nextWindow = windowsBefore;
  const std::string night = set.add(h.id + "-night", paintFront(p, h, true, nextWindow), true);
  const std::vector<Json> lit{texture(night)};
  const Json front = face({texture(day)}, {{"night", lit}, {"dawn", lit}, {"sunset", lit}, {"dusk", lit}});

  const double x0 = h.left;
  const double x1 = h.left + h.width;
  const double z0 = h.front;
  const double depth = 160;
  const double z1 = z0 + depth;
  const double eaves = h.ground - h.height;
  const double ridge = eaves - h.roof;
  const double zRidge = z0 + depth / 2;
  const Json wall = paint(h.wall);
  std::vector<Json> parts{
      quad({x0, h.ground, z0}, {h.width, 0, 0}, {0, -h.height, 0}, front, Shadow::none),
      quad({x0, h.ground, z1}, {0, 0, -depth}, {0, -h.height, 0}, wall, Shadow::none),
      quad({x1, h.ground, z0}, {0, 0, depth}, {0, -h.height, 0}, wall, Shadow::none),
      quad({x1, h.ground, z1}, {-h.width, 0, 0}, {0, -h.height, 0}, wall, Shadow::none),
      // Roof slopes, front and back, overhanging the front by a little.
      quad({x0 - 2, eaves + 1.5, z0 - 6}, {h.width + 4, 0, 0}, {0, ridge - eaves - 1.5, zRidge - z0 + 6}, paint("roof"),
           Shadow::none),
      quad({x1 + 2, eaves + 1.5, z1 + 6}, {-h.width - 4, 0, 0}, {0, ridge - eaves - 1.5, zRidge - z1 - 6},
           paint("roof"), Shadow::none),
  };
  if (h.roof > 60) {
    // Tall roofs get a dormer on the street side and a ridge cap.
    const double dx = x0 + h.width * 0.35;
    const double dz = z0 + (zRidge - z0) * 0.45;
    const double dy = eaves - h.roof * 0.45;
    parts.push_back(quad({dx, dy + 20, dz - 10}, {h.width * 0.3, 0, 0}, {0, -28, 0}, paint("trim"), Shadow::none));
    parts.push_back(
        quad({dx + 3, dy + 16, dz - 10.5}, {h.width * 0.3 - 6, 0, 0}, {0, -18, 0}, paint("glass"), Shadow::none));
    parts.push_back(
        quad({dx - 3, dy - 8, dz - 14}, {h.width * 0.3 + 6, 0, 0}, {0, -8, 16}, paint("roofEdge"), Shadow::none));
    parts.push_back(quad({dx, dy + 20, dz - 10}, {0, 0, 20}, {0, -28, 0}, paint(h.wall), Shadow::none));
    parts.push_back(
        quad({dx + h.width * 0.3, dy + 20, dz + 10}, {0, 0, -20}, {0, -28, 0}, paint(h.wall), Shadow::none));
    parts.push_back(
        quad({x0 - 2, ridge - 1, zRidge - 2}, {h.width + 4, 0, 0}, {0, 0, 4}, paint("roofEdge"), Shadow::none));
  }
  return object(h.id, std::move(parts));
}

Json street() {
  const double x0 = -1200;
  const double width = 2400;
  std::vector<Json> parts{
      quad({x0, kStreet, 104}, {width, 0, 0}, {0, 0, kNearKerb - 104}, paint("pave"), Shadow::sun),
      quad({x0, kStreet + 5, kNearKerb}, {width, 0, 0}, {0, 0, kFarKerb - kNearKerb}, paint("asphalt"), Shadow::sun),
      quad({x0, kStreet + 5, kNearKerb}, {0, -5, 0}, {width, 0, 0}, paint("trim"), Shadow::none),
      quad({x0, kStreet + 5, kFarKerb}, {width, 0, 0}, {0, -5, 0}, paint("trim"), Shadow::none),
      quad({x0, kStreet, kFarKerb}, {width, 0, 0}, {0, 0, kFronts - kFarKerb}, paint("pave"), Shadow::sun),
      // The slope up to the back row and its own pavement.
      quad({x0, kStreet, kFronts + 160}, {width, 0, 0}, {0, -kBackRowRise, kBackRow - kFronts - 160}, paint("pave"),
           Shadow::sun),
      quad({x0, kStreet, kFronts}, {width, 0, 0}, {0, 0, 160}, paint("pave"), Shadow::sun),
      quad({x0, kStreet - kBackRowRise, kBackRow + 160}, {width, 0, 0}, {0, 0, 800}, paint("pave"), Shadow::sun),
  };
  // Dashes down the middle of the road.
  const double mid = (kNearKerb + kFarKerb) / 2;
  for (int i = 0; i < 10; ++i) {
    const double x = -540 + i * 120;
    parts.push_back(quad({x, kStreet + 4.9, mid - 2}, {50, 0, 0}, {0, 0, 4}, paint("trim"), Shadow::none));
  }
  return object("street", std::move(parts));
}

// A street tree: a bark tube and three foliage clusters that sway above y 236, with a bare
// limb from the trunk's top into each cluster so the tree still reads as a tree in winter. Each
// cluster is a few hundred small leaf tufts rather than a few dozen balls, which fills the crown
// as fully and gives its falling leaves (sized by the tufts) a leaf's size.
Json streetTree(const std::string& id, double x, double z, std::uint32_t seed) {
  const double top = kStreet - 220;
  std::vector<Json> parts{tube(x, z, 3, 5, top + 20, kStreet, false, paint("bark"), Shadow::sun)};
  const Vec3 centres[] = {{x, top, z}, {x - 22, top + 18, z + 6}, {x + 20, top + 14, z - 6}};
  std::vector<Ellipsoid> limbs;
  const Vec3 fork{x, top + 40, z};
  for (const Vec3& centre : centres) {
    // Each limb reaches a little past its cluster's centre, toward the crown's edge.
    const Vec3 to = (centre - fork) * 1.4;
    const double horizontal = std::sqrt(to.x * to.x + to.z * to.z);
    const double length = std::sqrt(horizontal * horizontal + to.y * to.y);
    limbs.push_back({fork + to * 0.5, {2.4, length / 2, 2.4}, std::atan2(to.z, to.x), -std::atan2(horizontal, -to.y)});
  }
  parts.push_back(ellipsoids(limbs, paint("bark"), Shadow::sun, false));
  const Sway sway{kStreet, 0.004};
  for (int c = 0; c < 3; ++c) {
    std::vector<Ellipsoid> leaves;
    for (int i = 0; i < 510; ++i) {
      const std::uint32_t n = seed * 10000 + static_cast<std::uint32_t>(c * 1000 + i);
      const double a = hashRange(0, 6.283185307179586, n, 1);
      const double up = hashRange(-1, 1, n, 2);
      const double side = std::sqrt(1 - up * up);
      const double r = 0.45 + 0.55 * std::sqrt(hash01(n, 3));
      leaves.push_back({{centres[c].x + 34 * r * side * std::cos(a), centres[c].y + 29 * r * up,
                         centres[c].z + 29 * r * side * std::sin(a)},
                        {hashRange(2.6, 3.8, n, 4), hashRange(1.3, 2.1, n, 5), hashRange(2.4, 3.4, n, 6)},
                        hashRange(0, 3.14, n, 7),
                        hashRange(-0.6, 0.6, n, 8)});
    }
    parts.push_back(ellipsoids(leaves, paint(c == 1 ? "treeLeafD" : "treeLeaf"), Shadow::none, true, &sway));
  }
  return object(id, std::move(parts));
}

}  // namespace

Json worldObjects(const Paints& p, TextureSet& set) {
  Json objects = Json::array();
  objects.push_back(street());
  const char* walls[] = {"plasterA", "plasterB", "plasterC"};
  int nextWindow = 0;
  double left = -700;
  for (int i = 0; i <= 10; ++i) {
    const auto n = static_cast<std::uint32_t>(i);
    const int bays = 3 + static_cast<int>(hash32(101, n) % 3);
    const double width = bays * 36.0 + hashRange(0, 12, 102, n);
    const int storeys = 3 + static_cast<int>(hash32(103, n) % 2);
    const House h{"house-7-" + std::to_string(i),
                  left,
                  width,
                  storeys * 70.0 + 30,
                  hashRange(50, 90, 104, n),
                  kStreet,
                  kFronts + hashRange(0, 12, 105, n),
                  storeys,
                  bays,
                  walls[hash32(106, n) % 3]};
    objects.push_back(house(p, set, h, nextWindow));
    left += width;
  }
  left = -760;
  for (int i = 0; i <= 9; ++i) {
    const auto n = static_cast<std::uint32_t>(i + 50);
    const int bays = 3 + static_cast<int>(hash32(101, n) % 3);
    const double width = bays * 40.0 + hashRange(0, 20, 102, n);
    const int storeys = 4 + static_cast<int>(hash32(103, n) % 2);
    const House h{"house-19-" + std::to_string(i),
                  left,
                  width,
                  storeys * 70.0 + 30,
                  hashRange(60, 110, 104, n),
                  kStreet - kBackRowRise,
                  kBackRow + hashRange(0, 20, 105, n),
                  storeys,
                  bays,
                  walls[hash32(106, n) % 3]};
    objects.push_back(house(p, set, h, nextWindow));
    left += width;
  }
  objects.push_back(streetTree("street-tree-3", -300, 460, 3));
  objects.push_back(streetTree("street-tree-5", 60, 465, 5));
  objects.push_back(streetTree("street-tree-8", 420, 458, 8));
  return objects;
}

}  // namespace nook::bake
