// The reading corner by the right wall (armchair, floor lamp, side table, wall
// shelf), the pendant under the ceiling, and the door wall's plant and dresser.
#include <cmath>

#include "tools/bake/room_objects.h"

namespace nook::bake {

namespace {

// The armchair faces the room's middle, turned like the seat's view (yaw 110 degrees).
constexpr double kChairX = 50;
constexpr double kChairZ = 18;

// The chair's local frame: x forward (toward the room), z to the side.
struct ChairFrame {
  double angle;  // rounded-box yaw that turns local x onto the facing direction
  Vec3 place(double forward, double y, double side) const {
    return {kChairX + forward * std::cos(angle) - side * std::sin(angle), y,
            kChairZ + forward * std::sin(angle) + side * std::cos(angle)};
  }
  Json box(double forward, double y, double side, Vec3 size, double radius, const std::string& colour) const {
    return rounded({place(forward, y, side), size, radius, angle}, paint(colour));
  }
};

void addArmchair(std::vector<Json>& objects) {
  const double yaw = 110 * 3.141592653589793 / 180;
  // The seated view looks along (-sin yaw, cos yaw); the chair faces the same way.
  const ChairFrame c{std::atan2(std::cos(yaw), -std::sin(yaw))};
  std::vector<Json> parts{
      c.box(0, 36, 0, {17, 7, 19}, 1.5, "chairFabD"),        // base
      c.box(1, 30.5, 0, {14.5, 4.4, 13}, 1.8, "chairFab"),   // seat cushion
      c.box(-7, 20, 0, {4.5, 27, 19}, 1.8, "chairFabD"),     // back
      c.box(-4.6, 18, 0, {2.4, 15, 12.5}, 1.2, "chairFab"),  // back cushion
      c.box(0.5, 27, 8, {17, 11, 3.6}, 1.6, "chairFab"),     // arms
      c.box(0.5, 27, -8, {17, 11, 3.6}, 1.6, "chairFab"),     c.box(0.5, 21.8, 8, {17.4, 1.4, 4}, 0.7, "chairFabD"),
      c.box(0.5, 21.8, -8, {17.4, 1.4, 4}, 0.7, "chairFabD"),
  };
  for (double f : {-6.5, 6.5})
    for (double s : {-7.5, 7.5}) parts.push_back(c.box(f, 41.7, s, {1.8, 4.6, 1.8}, 0.5, "woodD"));
  objects.push_back(object("armchair", std::move(parts)));

  // A small round side table at the armchair's left with a stack of books.
  const double tx = 55;
  const double tz = 38.5;
  objects.push_back(
      object("side-table", {
                               disc(tx, tz, 29, 0, 5, paint("wood")),
                               tube(tx, tz, 5, 5, 29, 30.2, false, paint("woodD")),
                               tube(tx, tz, 0.8, 1.2, 30.2, 43, false, paint("wood")),
                               tube(tx, tz, 1.2, 3.4, 42.2, 44, false, paint("woodD")),
                               disc(tx, tz, 42.2, 0, 1.2, paint("woodD")),
                               block({tx - 2.5, 27.6, tz - 2}, {tx + 2.5, 29, tz + 2}, 0.2, paint("bookGreen")),
                               rounded({{tx - 0.3, 26.9, tz}, {4.6, 1.4, 3.6}, 0.2, 0.3}, paint("bookCream")),
                           }));
}

void addFloorLamp(std::vector<Json>& objects) {
  // Behind the armchair at (58.5, -13); the light "floor" sits inside the shade at y -15.
  const double x = 58.5;
  const double z = -13;
  const Json glow = face({colour("shade")}, {{"light-floor-off", {colour("frameW")}}});
  const Json inner = face({colour("shadeD")}, {{"light-floor-off", {colour("frameWd")}}});
  objects.push_back(
      object("floor-lamp",
             {
                 tube(x, z, 3.6, 5.2, -23, -8, false, glow, Shadow::none),
                 tube(x, z, 3.5, 5.1, -22.9, -8, true, inner, Shadow::none),
                 disc(x, z, -23, 0, 3.6, inner, Shadow::none),
                 ellipsoids({{{x, -13.5, z}, {1.4, 1.9, 1.4}}},
                            face({colour("sun")}, {{"light-floor-off", {colour("frameW")}}}), Shadow::none, false),
                 tube(x, z, 0.55, 0.55, -11.5, 42.5, false, paint("brass"), Shadow::lamp),
                 tube(x, z, 3, 4.6, 42.5, 44, false, paint("metalD"), Shadow::lamp),
                 disc(x, z, 42.5, 0, 3, paint("brass"), Shadow::none),
             }));
}

void addPendant(std::vector<Json>& objects) {
  // Hangs from the ceiling over the rug; the light "ceiling" sits at (0, -36.5, 40).
  const double x = 0;
  const double z = 40;
  objects.push_back(
      object("pendant",
             {
                 disc(x, z, -51.9, 0, 2.2, paint("brass"), Shadow::none),
                 tube(x, z, 0.2, 0.2, -51.9, -42, false, paint("gap"), Shadow::none),
                 tube(x, z, 1.6, 7.5, -42.5, -34.5, false, paint("brass"), Shadow::none),
                 tube(x, z, 1.5, 7.4, -42.4, -34.5, true,
                      face({colour("shadeD")}, {{"light-ceiling-off", {colour("frameWd")}}}), Shadow::none),
                 disc(x, z, -42.5, 0, 1.6, paint("brass"), Shadow::none),
                 ellipsoids({{{x, -36, z}, {1.6, 1.9, 1.6}}},
                            face({colour("sun")}, {{"light-ceiling-off", {colour("frameW")}}}), Shadow::none, false),
             }));
}

void addDoorPlant(std::vector<Json>& objects) {
  // A tall leafy plant in a terracotta pot in the corner left of the door.
  const double x = -52;
  const double z = -49;
  std::vector<Ellipsoid> light;
  std::vector<Ellipsoid> dark;
  for (int i = 0; i < 60; ++i) {
    const double a = i * 2.39996;
    const double t = static_cast<double>(i) / 60.0;
    const double reach = 1.5 + 6.5 * std::sqrt(hash01(81, static_cast<std::uint32_t>(i)));
    const double y = 30 - 30 * t + hashRange(-2, 2, 82, static_cast<std::uint32_t>(i));
    const Ellipsoid leaf{{x + std::cos(a) * reach, y, z + std::sin(a) * reach * 0.9},
                         {3.4, 0.6, 1.7},
                         -a,
                         hashRange(0.2, 0.7, 83, static_cast<std::uint32_t>(i))};
    (i % 3 == 0 ? dark : light).push_back(leaf);
  }
  objects.push_back(object("plant", {
                                        tube(x, z, 5, 3.8, 32, 44, false, paint("pot")),
                                        tube(x, z, 4.7, 3.6, 32.3, 36, true, paint("pot")),
                                        disc(x, z, 33.5, 0, 4.7, paint("woodD"), Shadow::none),
                                        tube(x, z, 0.5, 0.6, 18, 33.5, false, paint("wood")),
                                        ellipsoids(light, paint("leaf"), Shadow::both, false),
                                        ellipsoids(dark, paint("leafD"), Shadow::both, false),
                                    }));
}

void addDresser(std::vector<Json>& objects) {
  // A chest of drawers on the door wall, clear of the door's swing, with a radio and a vase.
  const double x0 = 29;
  const double x1 = 50;
  const double front = -50.5;
  const double top = 12;
  std::vector<Json> parts{
      block({x0, top, front}, {x1, 42, -59.8}, 0.5, paint("wood")),
      block({x0 - 0.6, top - 1.4, front - 0.6}, {x1 + 0.6, top, -59.8}, 0.5, paint("woodHi")),
      block({x0 + 0.4, 42, front + 0.4}, {x1 - 0.4, 44, -59.6}, 0.3, paint("woodD")),
  };
  for (int drawer = 0; drawer < 3; ++drawer) {
    const double y0 = top + 1.5 + drawer * 9.5;
    parts.push_back(block({x0 + 1.2, y0, front - 0.5}, {x1 - 1.2, y0 + 8.3, front + 0.5}, 0.4, paint("woodHi")));
    for (double kx : {x0 + 6, x1 - 6})
      parts.push_back(
          ellipsoids({{{kx, y0 + 4.1, front - 0.7}, {0.7, 0.7, 0.5}}}, paint("brass"), Shadow::none, false));
  }
  objects.push_back(object("dresser", std::move(parts)));

  objects.push_back(
      object("radio",
             {
                 block({32, top - 8.5, -58.5}, {41, top - 1.4, -53.5}, 0.8, paint("wood")),
                 quad({32.8, top - 2.4, -53.45}, {5, 0, 0}, {0, -5, 0}, paint("sheetD"), Shadow::none),
                 ellipsoids({{{39.4, top - 4.9, -53.4}, {0.8, 0.8, 0.4}}, {{39.4, top - 2.6, -53.4}, {0.6, 0.6, 0.3}}},
                            paint("brass"), Shadow::none, false),
             }));
  std::vector<Ellipsoid> flowers;
  for (int i = 0; i < 7; ++i) {
    const double a = i * 2.39996;
    flowers.push_back({{45.5 + std::cos(a) * 1.6, top - 11 - hashRange(0, 2.5, 111, static_cast<std::uint32_t>(i)),
                        -55.5 + std::sin(a) * 1.4},
                       {1, 1, 1}});
  }
  objects.push_back(object("vase", {
                                       tube(45.5, -55.5, 1.1, 1.9, top - 6.5, top - 1.4, false, paint("mug")),
                                       tube(45.5, -55.5, 0.3, 0.3, top - 10, top - 6.4, false, paint("leafD")),
                                       ellipsoids(flowers, paint("quiltY"), Shadow::none, false),
                                   }));
}

void addWallShelf(std::vector<Json>& objects) {
  // A short shelf on the right wall above the armchair with a few books and a candle.
  const double y = -12;
  std::vector<Json> parts{
      block({56, y, 16}, {64, y + 1.2, 40}, 0.3, paint("woodHi")),
      block({61, y + 1.2, 18}, {64, y + 4.5, 19.2}, 0.2, paint("woodD")),
      block({61, y + 1.2, 36.8}, {64, y + 4.5, 38}, 0.2, paint("woodD")),
  };
  const char* colours[] = {"bookTeal", "bookOrange", "bookCream", "bookPlum", "bookRed", "bookBlue"};
  double z = 20;
  for (int i = 0; i < 6; ++i) {
    const double thick = hashRange(0.9, 1.6, 121, static_cast<std::uint32_t>(i));
    const double height = hashRange(6.5, 8.5, 122, static_cast<std::uint32_t>(i));
    parts.push_back(block({57.5, y - height, z}, {62.8, y, z + thick}, 0.15, paint(colours[i])));
    z += thick + 0.05;
  }
  parts.push_back(tube(59.5, 34, 0.9, 0.9, y - 4, y, false, paint("sheet")));
  parts.push_back(disc(59.5, 34, y - 4, 0, 0.9, paint("sheet")));
  objects.push_back(object("wall-shelf", std::move(parts)));
}

}  // namespace

void addLivingCorner(std::vector<Json>& objects, const RoomTextures&) {
  addArmchair(objects);
  addFloorLamp(objects);
  addPendant(objects);
  addDoorPlant(objects);
  addDresser(objects);
  addWallShelf(objects);
}

}  // namespace nook::bake
