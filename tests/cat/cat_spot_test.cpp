#include <gtest/gtest.h>

#include "cat/walkable.h"
#include "cat_fixture.h"

namespace nook {
namespace {

TEST(CatSpot, NamesTheSurfaceOrWhereOnTheFloor) {
  struct Case {
    const char* surface;
    Vec3 pos;
    const char* spot;
  };
  // The shipped room: basket at (-40, 72) with outer radius 7, the rug from x -30..26 and
  // z 53..72, the bed's underside over x 30..64 and z 54..97 at height 36 (y points down).
  const Case cases[] = {
      {"floor", {-40, 42.5, 72}, "basket"}, {"floor", {-34.5, 44, 72}, "basket"}, {"floor", {-32, 44, 72}, "floor"},
      {"floor", {0, 43.4, 60}, "rug"},      {"floor", {45, 44, 80}, "underBed"},  {"floor", {45, 44, 100}, "floor"},
      {"desk", {-30, 22, 90}, "desk"},      {"bed", {45, 23, 80}, "bed"},         {"sill", {0, 16, 110}, "sill"},
  };
  for (const Case& c : cases) {
    CatState cat;
    cat.surface = c.surface;
    cat.pos = c.pos;
    EXPECT_EQ(catSpot(cat, test::shippedTuning().places), c.spot) << c.surface << " " << c.pos.x << "," << c.pos.z;
  }
}

}  // namespace
}  // namespace nook
