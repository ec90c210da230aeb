// The bed against the right wall with its quilt and pillows, the rug in the
// middle of the floor and the cat's basket in the left corner.
#include <cmath>

#include "tools/bake/room_objects.h"

namespace nook::bake {

namespace {

// The bed's frame spans x 30..64, z 54..97; its underside is at y 36 (the low
// ceiling the cat crawls under) and the quilt's top at y 23.
constexpr double kBedLeft = 30;
constexpr double kBedFoot = 54;
constexpr double kBedHead = 97;
constexpr double kUnderside = 36;
constexpr double kBedTop = 23;

void addBed(std::vector<Json>& objects, const RoomTextures& t) {
  std::vector<Json> frame{
      block({kBedLeft, 29.2, kBedFoot}, {64, kUnderside, kBedHead}, 0.6, paint("wood")),
      block({kBedLeft - 0.3, 30.5, kBedFoot - 0.3}, {64, 31.5, kBedHead}, 0.3, paint("woodHi")),
      // Headboard against the window wall, a low footboard.
      block({kBedLeft, 4, kBedHead}, {64, kUnderside, 99.6}, 0.8, paint("woodD")),
      block({kBedLeft + 1.5, 7, kBedHead - 0.3}, {62.5, 18, kBedHead}, 0.3, paint("wood")),
      block({kBedLeft, 19, kBedFoot - 1.8}, {64, 40, kBedFoot}, 0.7, paint("woodD")),
  };
  // Four short legs at the corners, clear of the hiding places under the bed.
  for (double lx : {kBedLeft + 0.4, 61.6})
    for (double lz : {kBedFoot + 0.4, kBedHead - 2.4})
      frame.push_back(block({lx, kUnderside, lz}, {lx + 2, 44, lz + 2}, 0.4, paint("woodD")));
  objects.push_back(object("bed", std::move(frame)));

  // The mattress under a patchwork quilt folded back below the pillows.
  objects.push_back(object(
      "bedding", {
                     block({kBedLeft + 0.4, 24, kBedFoot + 0.3}, {63.8, 29.2, kBedHead - 0.2}, 1.2, paint("sheet")),
                     block({kBedLeft - 1, kBedTop, kBedFoot + 0.2}, {63.9, 24.4, 87}, 0.6, paint("quiltR")),
                     quad({kBedLeft - 0.6, kBedTop - 0.02, kBedFoot + 0.4}, {33.9, 0, 0}, {0, 0, 32.4},
                          face({texture(t.quilt)}), Shadow::none),
                     // The quilt hangs down the bed's open side.
                     quad({kBedLeft - 1.05, kBedTop + 0.6, kBedFoot + 0.2}, {0, 0, 87 - kBedFoot - 0.2}, {0, 6.5, 0},
                          face({texture(t.quilt)}), Shadow::lamp),
                 }));

  objects.push_back(object("pillow", {
                                         rounded({{40, 22.3, 92}, {15, 3.6, 7.2}, 1.7, 0.08}, paint("sheet")),
                                         rounded({{55, 22.4, 92.2}, {14, 3.4, 7}, 1.7, -0.1}, paint("sheet")),
                                     }));
}

void addRug(std::vector<Json>& objects, const RoomTextures& t) {
  // Top at y 43.4 over x -30..26, z 53..72, with a short fringe at both ends.
  std::vector<Json> parts{
      block({-30, 43.4, 53}, {26, 44, 72}, 0.25, paint("rugRedD"), Shadow::none),
      quad({-30, 43.39, 53}, {56, 0, 0}, {0, 0, 19}, face({texture(t.rug)}), Shadow::none),
  };
  for (double x : {-31.2, 26.0})
    parts.push_back(quad({x, 43.95, 53.4}, {1.2, 0, 0}, {0, 0, 18.2}, paint("sheetD"), Shadow::none));
  objects.push_back(object("rug", std::move(parts)));
}

void addCatBasket(std::vector<Json>& objects) {
  // A round wicker basket at (-40, 72): rim ring at y 41 between radius 5 and 7,
  // a soft cushion inside at y 42.5.
  const double cx = -40;
  const double cz = 72;
  objects.push_back(
      object("cat-bed", {
                            tube(cx, cz, 7, 7.3, 41, 44, false, paint("wood")),
                            tube(cx, cz, 7.2, 7.4, 42.4, 43, false, paint("woodD")),
                            tube(cx, cz, 5, 5, 41, 42.55, true, paint("woodD")),
                            disc(cx, cz, 41, 5, 7, paint("woodHi")),
                            disc(cx, cz, 42.55, 0, 5, paint("quiltB"), Shadow::none),
                            ellipsoids({{{cx, 43.1, cz}, {4.6, 0.6, 4.6}}}, paint("quiltB"), Shadow::none, false),
                        }));
}

}  // namespace

void addSleepingCorner(std::vector<Json>& objects, const RoomTextures& t) {
  addBed(objects, t);
  addRug(objects, t);
  addCatBasket(objects);
}

}  // namespace nook::bake
