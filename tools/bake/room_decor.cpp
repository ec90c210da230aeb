// Things hung on the walls: the clock above the door and the four pictures.
#include <cmath>

#include "tools/bake/room_objects.h"

namespace nook::bake {

namespace {

// A picture on the window wall (facing -z) or the left wall (facing +x): the
// image quad a little off the wall and a dark frame around it.
// `left`, `bottom`: the image's lower left corner as seen from the room.
std::vector<Json> pictureOnWindowWall(const std::string& image, double left, double bottom, double width,
                                      double height) {
  const double z = 99.7;
  const double f = 1.2;
  const double top = bottom - height;
  return {
      quad({left, bottom, z}, {width, 0, 0}, {0, -height, 0}, face({texture(image)})),
      block({left - f, top - f, z - 0.4}, {left + width + f, top, 100}, 0.3, paint("woodD")),
      block({left - f, bottom, z - 0.4}, {left + width + f, bottom + f, 100}, 0.3, paint("woodD")),
      block({left - f, top, z - 0.4}, {left, bottom, 100}, 0.3, paint("woodD")),
      block({left + width, top, z - 0.4}, {left + width + f, bottom, 100}, 0.3, paint("woodD")),
  };
}

std::vector<Json> pictureOnLeftWall(const std::string& image, double zLeft, double bottom, double width, double height,
                                    const std::string& frameColour) {
  const double x = -63.7;
  const double f = 1.1;
  const double top = bottom - height;
  const double zRight = zLeft + width;
  return {
      quad({x, bottom, zLeft}, {0, 0, width}, {0, -height, 0}, face({texture(image)})),
      block({-64, top - f, zLeft - f}, {x + 0.4, top, zRight + f}, 0.3, paint(frameColour)),
      block({-64, bottom, zLeft - f}, {x + 0.4, bottom + f, zRight + f}, 0.3, paint(frameColour)),
      block({-64, top, zLeft - f}, {x + 0.4, bottom, zLeft}, 0.3, paint(frameColour)),
      block({-64, top, zRight}, {x + 0.4, bottom, zRight + f}, 0.3, paint(frameColour)),
  };
}

void addClock(std::vector<Json>& objects) {
  // Round wall clock above the door, its hands turning about (-5, -25, -59.3).
  const Vec3 centre{-5, -25, -60};
  std::vector<Json> parts;
  parts.push_back(ellipsoids({{centre, {6.4, 6.4, 0.45}}}, paint("woodD"), Shadow::none, false));
  parts.push_back(ellipsoids({{centre, {5.6, 5.6, 0.5}}}, paint("frameW"), Shadow::none, false));
  for (int hour = 0; hour < 12; ++hour) {
    const double angle = hour * 3.141592653589793 / 6.0;
    const bool quarter = hour % 3 == 0;
    const double r = quarter ? 4.35 : 4.6;
    const Vec3 at{centre.x + std::sin(angle) * r, centre.y - std::cos(angle) * r, -59.66};
    parts.push_back(
        rounded({at, {quarter ? 0.5 : 0.35, quarter ? 1.2 : 0.6, 0.2}, 0.1, 0, angle}, paint("gap"), Shadow::none));
  }
  const Vec3 pivot{-5, -25, -59.3};
  const Vec3 axis{0, 0, 1};
  parts.push_back(hand({{-5, -26.05, -59.375}, {1, 3.3, 0.15}, 0.5}, {pivot, axis, "hour"}, paint("gap")));
  parts.push_back(hand({{-5, -26.8, -59.34}, {0.7, 4.8, 0.12}, 0.35}, {pivot, axis, "minute"}, paint("gap")));
  parts.push_back(hand({{-5, -27.1, -59.29}, {0.3, 5.4, 0.08}, 0.15}, {pivot, axis, "second"}, paint("quiltR")));
  parts.push_back(ellipsoids({{{-5, -25, -59.26}, {0.45, 0.45, 0.1}}}, paint("brass"), Shadow::none, false));
  objects.push_back(object("clock", std::move(parts)));
}

}  // namespace

void addWallDecor(std::vector<Json>& objects, const RoomTextures& t) {
  addClock(objects);
  // Above the bed on the window wall: the sleeping cat.
  objects.push_back(object("picture", pictureOnWindowWall(t.pictureCat, 37, 1, 20, 15)));
  // Along the left wall, from the door toward the window.
  objects.push_back(object("picture-sunset", pictureOnLeftWall(t.pictureSunset, -4, -6, 20, 14, "woodD")));
  objects.push_back(object("picture-portrait", pictureOnLeftWall(t.picturePortrait, 24, -6, 11, 14.667, "brass")));
  objects.push_back(object("picture-meadow", pictureOnLeftWall(t.pictureMeadow, 42, -5, 20, 15, "woodHi")));
}

}  // namespace nook::bake
