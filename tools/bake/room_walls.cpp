// The room's walls (floor, ceiling, four walls with the window opening), the
// window with its frame, sill and curtains, the door and the ceiling beams.
#include "tools/bake/room_objects.h"

namespace nook::bake {

namespace {

// The window opening in the window wall (z 100).
constexpr double kWindowLeft = -24;
constexpr double kWindowRight = 8;
constexpr double kWindowTop = -46;
constexpr double kWindowBottom = 16;
constexpr double kRevealDepth = 4;  // the wall's thickness around the opening

Json frameBar(Vec3 min, Vec3 max) { return block(min, max, 0.3, paint("frameW")); }

}  // namespace

void addShell(std::vector<Json>& objects, const RoomTextures& t) {
  // The window hole in fractions of the wall quad (u along x from -64, v up from the floor).
  const Hole window{(kWindowLeft + 64) / 128, (44 - kWindowBottom) / 96, (kWindowRight + 64) / 128,
                    (44 - kWindowTop) / 96};
  const Json wallNarrow = face({texture(t.wallNarrow)});
  const Json wallWide = face({texture(t.wallWide)});
  objects.push_back(
      object("room", {
                         quad({-64, 44, -60}, {128, 0, 0}, {0, 0, 160}, face({texture(t.floor)}), Shadow::none),
                         quad({-64, -52, -60}, {0, 0, 160}, {128, 0, 0}, paint("ceiling"), Shadow::sun),
                         quad({-64, 44, 100}, {128, 0, 0}, {0, -96, 0}, wallNarrow, Shadow::sun, &window),
                         quad({-64, 44, -60}, {0, 0, 160}, {0, -96, 0}, wallWide, Shadow::sun),
                         quad({64, 44, 100}, {0, 0, -160}, {0, -96, 0}, wallWide, Shadow::sun),
                         quad({64, 44, -60}, {-128, 0, 0}, {0, -96, 0}, wallNarrow, Shadow::sun),
                         // The reveal: the opening's sides, head and outer sill through the wall's thickness.
                         quad({kWindowLeft, kWindowBottom, 100}, {0, 0, kRevealDepth},
                              {0, kWindowTop - kWindowBottom, 0}, paint("plaster"), Shadow::sun),
                         quad({kWindowRight, kWindowBottom, 100 + kRevealDepth}, {0, 0, -kRevealDepth},
                              {0, kWindowTop - kWindowBottom, 0}, paint("plaster"), Shadow::sun),
                         quad({kWindowLeft, kWindowTop, 100}, {0, 0, kRevealDepth}, {kWindowRight - kWindowLeft, 0, 0},
                              paint("plaster"), Shadow::sun),
                         quad({kWindowLeft, kWindowBottom, 100}, {kWindowRight - kWindowLeft, 0, 0},
                              {0, 0, kRevealDepth}, paint("plaster"), Shadow::sun),
                     }));

  // The casement frame sits flush with the inner wall face; its bars cast the
  // window's cross of shadow onto the desk and floor. The left lower-middle pane
  // (x -22.4..-8.8, y -14..0.5) is the one the window view looks through.
  const double z0 = 99.5;
  const double z1 = 101.5;
  objects.push_back(
      object("window", {
                           frameBar({kWindowLeft, kWindowTop, z0}, {kWindowLeft + 1.6, kWindowBottom, z1}),
                           frameBar({kWindowRight - 1.6, kWindowTop, z0}, {kWindowRight, kWindowBottom, z1}),
                           frameBar({kWindowLeft, kWindowTop, z0}, {kWindowRight, kWindowTop + 1.6, z1}),
                           frameBar({kWindowLeft, kWindowBottom - 1.6, z0}, {kWindowRight, kWindowBottom, z1}),
                           frameBar({-8.8, kWindowTop, z0 - 0.3}, {-7.2, kWindowBottom, z1}),
                           frameBar({kWindowLeft, -30.5, z0 + 0.4}, {kWindowRight, -29.6, z1 - 0.4}),
                           frameBar({kWindowLeft, -15, z0 + 0.4}, {kWindowRight, -14.1, z1 - 0.4}),
                           frameBar({kWindowLeft, 0.5, z0 + 0.4}, {kWindowRight, 1.4, z1 - 0.4}),
                           rounded({{-8, -12, 99.2}, {1.8, 2, 0.6}, 0.4}, paint("frameWd")),
                       }));

  // The sill: its front edge at z 95, its top at y 16, where the cat sits.
  objects.push_back(object("sill", {
                                       block({-27, 16, 95}, {11, 17.8, 100.5}, 0.4, paint("frameW")),
                                       block({-25, 17.8, 98.4}, {9, 19.6, 100}, 0.3, paint("frameWd")),
                                   }));

  // Curtains hang in shallow folds close to the wall, clear of the desk lamp.
  std::vector<Json> curtains;
  curtains.push_back(block({-37, -51, 98.9}, {20, -50, 99.9}, 0.5, paint("brass")));
  curtains.push_back(ellipsoids({{{-37.8, -50.5, 99.4}, {1.1, 1.1, 1.1}}, {{20.8, -50.5, 99.4}, {1.1, 1.1, 1.1}}},
                                paint("brass"), Shadow::lamp, false));
  const auto hangFolds = [&](double left, double right) {
    const int folds = 4;
    const double width = (right - left) / folds;
    for (int i = 0; i < folds; ++i) {
      const double x = left + width * i;
      const double zFrom = i % 2 == 0 ? 99.6 : 98.6;
      const double zTo = i % 2 == 0 ? 98.6 : 99.6;
      curtains.push_back(
          quad({x, 15, zFrom}, {width, 0, zTo - zFrom}, {0, -64, 0}, face({texture(t.curtain)}), Shadow::both));
    }
  };
  hangFolds(-35, -23);
  hangFolds(7, 19.5);
  objects.push_back(object("curtains", std::move(curtains)));

  // The door on the door wall, hinged at x 6; the switch "door" turns it.
  objects.push_back(
      object("door-leaf", {
                              block({-16, -6, -59.9}, {6, 43.5, -58.9}, 0.2, paint("wood")),
                              quad({6, 43.5, -58.85}, {-22, 0, 0}, {0, -49.5, 0}, face({texture(t.door)})),
                              ellipsoids({{{-13.2, 19, -58.1}, {0.9, 0.9, 0.7}}}, paint("brass"), Shadow::lamp, false),
                              block({-14, 17.5, -58.9}, {-12.4, 21.5, -58.5}, 0.2, paint("metalD")),
                          }));
  objects.push_back(object("door-frame", {
                                             block({-18.5, -8.5, -60}, {-16, 44, -58.8}, 0.3, paint("woodHi")),
                                             block({6, -8.5, -60}, {8.5, 44, -58.8}, 0.3, paint("woodHi")),
                                             block({-18.5, -8.5, -60}, {8.5, -6, -58.6}, 0.3, paint("woodHi")),
                                         }));

  // Two dark beams across the ceiling give the room its cottage feel.
  objects.push_back(object("beams", {
                                        block({-64, -52, 6}, {64, -48.5, 10}, 0.4, paint("woodD"), Shadow::lamp),
                                        block({-64, -52, 66}, {64, -48.5, 70}, 0.4, paint("woodD"), Shadow::lamp),
                                    }));
}

}  // namespace nook::bake
