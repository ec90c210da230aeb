// The desk under the window with its lamp, papers and mug, the desk chair,
// the bookshelf left of the window and the plant on the sill.
#include <cmath>

#include "tools/bake/room_objects.h"

namespace nook::bake {

namespace {

constexpr double kDeskTop = 22;  // the cat stands here

const char* const kBookColours[] = {"bookRed",  "bookBlue", "bookGreen",  "bookGold",
                                    "bookPlum", "bookTeal", "bookOrange", "bookCream"};

// A row of books standing on a shelf board at `floorY` between x0 and x1,
// their spines toward the room; the last one leans on its neighbour.
void shelveBooks(std::vector<Json>& parts, std::uint32_t row, double x0, double x1, double floorY, double maxHeight) {
  double x = x0 + 0.3;
  int book = 0;
  const double stopAt = x0 + (x1 - x0) * hashRange(0.62, 0.82, row, 1);
  while (x < stopAt) {
    const std::uint32_t id = row * 100 + static_cast<std::uint32_t>(book);
    const double thick = hashRange(0.8, 1.7, id, 2);
    const double height = maxHeight * hashRange(0.72, 0.97, id, 3);
    const double depth = hashRange(5.2, 6.4, id, 4);
    const char* colour = kBookColours[hash32(id, 5) % 8];
    parts.push_back(block({x, floorY - height, 98.8 - depth}, {x + thick, floorY, 98.8}, 0.18, paint(colour)));
    x += thick + (hash01(id, 6) < 0.25 ? 0.15 : 0.02);
    ++book;
  }
  // The leaning book: its lower corner on the board, its top resting on the row.
  const double height = maxHeight * 0.85;
  const double lean = 0.37;
  const double thick = 0.9;
  const double cx = x + std::sin(lean) * height / 2 + thick / 2;
  const double cy = floorY - std::cos(lean) * height / 2 - std::sin(lean) * thick / 2;
  parts.push_back(
      rounded({{cx, cy, 95.7}, {thick, height, 5.9}, 0.18, 0, -lean}, paint(kBookColours[hash32(row, 7) % 8])));
}

void addDesk(std::vector<Json>& objects, const RoomTextures& t) {
  const double x0 = -30;
  const double x1 = 15;
  const double front = 82;
  const double back = 99.2;
  std::vector<Json> parts{
      block({x0, kDeskTop, front}, {x1, kDeskTop + 1.6, back}, 0.4, paint("wood")),
      quad({x0 + 0.4, kDeskTop - 0.01, front + 0.4}, {x1 - x0 - 0.8, 0, 0}, {0, 0, back - front - 0.8},
           face({texture(t.deskTop)}), Shadow::none),
      // Front apron with a drawer, back and side aprons.
      block({x0 + 1, kDeskTop + 1.6, front + 0.6}, {x1 - 1, kDeskTop + 4.6, front + 1.6}, 0.2, paint("woodD")),
      block({-14, kDeskTop + 2, front + 0.2}, {0, kDeskTop + 4.2, front + 0.7}, 0.2, paint("woodHi")),
      block({-7.9, kDeskTop + 2.8, front - 0.3}, {-6.1, kDeskTop + 3.4, front + 0.3}, 0.2, paint("brass")),
      block({x0 + 1, kDeskTop + 1.6, back - 1.6}, {x1 - 1, kDeskTop + 4.6, back - 0.6}, 0.2, paint("woodD")),
      block({x0 + 0.6, kDeskTop + 1.6, front + 1}, {x0 + 1.6, kDeskTop + 4.6, back - 1}, 0.2, paint("woodD")),
      block({x1 - 1.6, kDeskTop + 1.6, front + 1}, {x1 - 0.6, kDeskTop + 4.6, back - 1}, 0.2, paint("woodD")),
  };
  for (double lx : {x0 + 0.5, x1 - 2.5})
    for (double lz : {front + 0.5, back - 2.5})
      parts.push_back(block({lx, kDeskTop + 1.6, lz}, {lx + 2, 44, lz + 2}, 0.4, paint("wood")));
  objects.push_back(object("desk", std::move(parts)));

  // The papers: two loose sheets on the desk, left of the writing place.
  objects.push_back(object(
      "papers", {
                    quad({-28.6, kDeskTop - 0.05, 84.2}, {7.4, 0, 0.7}, {-0.7, 0, 8.4}, paint("sheetD"), Shadow::none),
                    quad({-28.2, kDeskTop - 0.1, 84}, {7.3, 0, -0.4}, {0.4, 0, 8.2}, paint("sheet"), Shadow::none),
                }));

  // A blue mug with a dark drink, clear of the cat's path across the desk.
  const double mx = 2.5;
  const double mz = 86.5;
  objects.push_back(object("mug", {
                                      tube(mx, mz, 1.4, 1.3, kDeskTop - 3.6, kDeskTop, false, paint("mug")),
                                      tube(mx, mz, 1.25, 1.15, kDeskTop - 3.6, kDeskTop - 0.3, true, paint("mug")),
                                      disc(mx, mz, kDeskTop - 3.6, 1.25, 1.4, paint("mug"), Shadow::none),
                                      disc(mx, mz, kDeskTop - 2.8, 0, 1.25, paint("woodD"), Shadow::none),
                                      rounded({{mx + 1.7, kDeskTop - 1.9, mz}, {1.2, 2, 0.4}, 0.2}, paint("mug")),
                                  }));

  // Two books lying on the desk at the back left.
  objects.push_back(
      object("desk-books", {
                               block({-28, kDeskTop - 1.4, 92}, {-19, kDeskTop, 98}, 0.2, paint("bookBlue")),
                               rounded({{-23.5, kDeskTop - 2.3, 95}, {8, 1, 5.4}, 0.2, 0.2}, paint("bookRed")),
                           }));

  // The desk lamp: foot, stem and a glowing shade over (9.5, 92.5), where the light "desk" sits.
  const double lx = 9.5;
  const double lz = 92.5;
  objects.push_back(object(
      "lamp",
      {
          tube(lx, lz, 3.4, 6, 1.5, 9, false, face({colour("shade")}, {{"light-desk-off", {colour("frameW")}}}),
               Shadow::none),
          tube(lx, lz, 3.3, 5.9, 1.6, 9, true, face({colour("shadeD")}, {{"light-desk-off", {colour("frameWd")}}}),
               Shadow::none),
          disc(lx, lz, 1.5, 0, 3.4, face({colour("shadeD")}, {{"light-desk-off", {colour("frameWd")}}}), Shadow::none),
          ellipsoids({{{lx, 6.5, lz}, {1.3, 1.6, 1.3}}},
                     face({colour("sun")}, {{"light-desk-off", {colour("frameW")}}}), Shadow::none, false),
          tube(lx, lz, 0.45, 0.45, 4, 20.6, false, paint("metal"), Shadow::none),
          disc(lx, lz, 20.6, 0, 3.2, paint("metal"), Shadow::none),
          tube(lx, lz, 3.2, 3.5, 20.6, kDeskTop, false, paint("metalD"), Shadow::none),
      }));
}

void addChair(std::vector<Json>& objects) {
  // The desk chair, pulled out a little; its back faces the room.
  const double cx = -17;
  const double seatTop = 30.5;
  std::vector<Json> parts{
      block({cx - 5.5, seatTop, 73.5}, {cx + 5.5, seatTop + 1.6, 84}, 0.5, paint("wood")),
      block({cx - 4.8, seatTop - 0.8, 74.2}, {cx + 4.8, seatTop, 83.2}, 0.5, paint("chairFab")),
      block({cx - 5.5, 9, 73.5}, {cx + 5.5, 12.5, 75}, 0.5, paint("wood")),
      block({cx - 4.5, 16, 73.8}, {cx + 4.5, 17.2, 74.8}, 0.3, paint("woodD")),
  };
  for (double lx : {cx - 5.3, cx + 3.7})
    for (double lz : {73.6, 82.3}) {
      const double top = lz < 80 ? 9 : seatTop + 1.6;
      parts.push_back(block({lx, top, lz}, {lx + 1.6, 44, lz + 1.6}, 0.4, paint("woodD")));
    }
  objects.push_back(object("chair", std::move(parts)));
}

void addBookshelf(std::vector<Json>& objects, const RoomTextures& t) {
  // Left of the window against the window wall: 24 wide, four shelves up to y -22.
  const double x0 = -60;
  const double x1 = -36;
  const double front = 90.5;
  std::vector<Json> parts{
      block({x0, -22, front}, {x0 + 1.6, 44, 99.8}, 0.3, paint("wood")),
      block({x1 - 1.6, -22, front}, {x1, 44, 99.8}, 0.3, paint("wood")),
      block({x0 - 0.6, -23.6, front - 0.6}, {x1 + 0.6, -22, 99.9}, 0.4, paint("woodHi")),
      block({x0, 40.5, front}, {x1, 44, 99.8}, 0.3, paint("woodD")),
      quad({x0 + 1.6, 40.5, 99.6}, {x1 - x0 - 3.2, 0, 0}, {0, -62.5, 0}, face({texture(t.shelfBack)}), Shadow::none),
  };
  const double boards[] = {-6.5, 9.5, 25};
  for (double y : boards)
    parts.push_back(block({x0 + 1.6, y, front + 0.2}, {x1 - 1.6, y + 1.4, 99.6}, 0.2, paint("woodHi")));
  // Books on every shelf; the bottom shelf also shows a row of spines behind.
  shelveBooks(parts, 1, x0 + 1.6, x1 - 1.6, -6.5, 12.5);
  shelveBooks(parts, 2, x0 + 1.6, x1 - 1.6, 9.5, 14);
  shelveBooks(parts, 3, x0 + 1.6, x1 - 1.6, 25, 13.5);
  parts.push_back(
      quad({x0 + 1.6, 40.5, 98.6}, {x1 - x0 - 3.2, 0, 0}, {0, -14, 0}, face({texture(t.spines)}), Shadow::none));
  objects.push_back(object("bookshelf", std::move(parts)));

  // A cupboard door over the bottom shelf, hinged at its left edge (the room's switch
  // "cupboard" swings it open along the wall, away from the cat's basket).
  const double doorFront = front - 0.9;
  objects.push_back(object(
      "bookshelf-door",
      {
          block({x0 + 0.2, 26.4, doorFront}, {x1 - 0.2, 40.4, front - 0.1}, 0.3, paint("woodHi")),
          block({x0 + 2.2, 28.4, doorFront - 0.3}, {x1 - 2.2, 38.4, doorFront}, 0.2, paint("wood")),
          ellipsoids({{{x1 - 3.4, 33.4, doorFront - 0.6}, {0.7, 0.7, 0.5}}}, paint("brass"), Shadow::none, false),
      }));

  // A small pot with trailing leaves on top of the shelf.
  std::vector<Ellipsoid> leaves;
  for (int i = 0; i < 26; ++i) {
    const double a = hashRange(0, 6.283, 61, static_cast<std::uint32_t>(i));
    const double r = hashRange(0.5, 3.5, 62, static_cast<std::uint32_t>(i));
    const double hang = i < 9 ? hashRange(2, 16, 63, static_cast<std::uint32_t>(i))
                              : hashRange(-4, 0, 63, static_cast<std::uint32_t>(i));
    const double x = -43 + std::cos(a) * r;
    const double z = i < 9 ? hashRange(88.8, 89.4, 64, static_cast<std::uint32_t>(i)) : 95 + std::sin(a) * r;
    leaves.push_back({{x, -27 + hang, z}, {1.3, 0.5, 0.9}, a, hashRange(-0.6, 0.6, 65, static_cast<std::uint32_t>(i))});
  }
  objects.push_back(object("shelf-plant", {
                                              tube(-43, 95, 2.6, 2, -27.5, -23.6, false, paint("pot")),
                                              disc(-43, 95, -27, 0, 2.5, paint("woodD"), Shadow::none),
                                              ellipsoids(leaves, paint("leaf"), Shadow::both, false),
                                          }));
}

void addSillPlant(std::vector<Json>& objects) {
  // A small plant on the sill, left of where the cat sits.
  std::vector<Ellipsoid> leaves;
  for (int i = 0; i < 14; ++i) {
    const double a = i * 2.39996;
    const double up = hashRange(3, 7.5, 71, static_cast<std::uint32_t>(i));
    leaves.push_back(
        {{-19 + std::cos(a) * 1.6, 12 - up, 97.2 + std::sin(a) * 0.6}, {0.7, 1.9, 0.45}, a, std::cos(a) * 0.5});
  }
  objects.push_back(object("sill-plant", {
                                             tube(-19, 97.2, 1.8, 1.4, 12.5, 16, false, paint("pot")),
                                             disc(-19, 97.2, 12.9, 0, 1.7, paint("woodD"), Shadow::none),
                                             ellipsoids(leaves, paint("leafD"), Shadow::both, false),
                                         }));
}

}  // namespace

void addDeskCorner(std::vector<Json>& objects, const RoomTextures& t) {
  addDesk(objects, t);
  addChair(objects);
  addBookshelf(objects, t);
  addSillPlant(objects);
}

}  // namespace nook::bake
