/*
 * Checks parseCatTuning against the shipped cat JSON. The parsed records must hold known values,
 * and single edits made through JSON pointers must be accepted or rejected. Missing members must
 * be named by their dotted path, and the cross-check must list missing places and surface heights
 * in order. failureOf turns every outcome into a string, so each test compares messages.
 */
#include "content/cat_tuning.h"

#include <gtest/gtest.h>

#include "cat_fixture.h"
#include "core/json.h"

namespace nook {
namespace {
// Gives the ContentError's message, or "" when parsing succeeds; exceptions of other types
// propagate out of the test.
std::string failureOf(const Json& file) {
  try {
    parseCatTuning(file);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(CatTuning, ShippedFileParsesIntoRecords) {
  const CatTuning& t = test::shippedTuning();
  EXPECT_EQ(t.tuning.CAT.tailSegments, 9);
  EXPECT_DOUBLE_EQ(t.tuning.SMOOTH[Channel::spine], 0.3);
  EXPECT_DOUBLE_EQ(t.tuning.FOOTFALL[2], 0);  // hl
  EXPECT_DOUBLE_EQ(t.pose(Pose::STRETCH_FRONT)[Channel::flf], 8.3);
  EXPECT_DOUBLE_EQ(t.pose(Pose::CURL)[Channel::curl], 1.5);
  EXPECT_TRUE(t.planted(Pose::CROUCH));
  EXPECT_FALSE(t.planted(Pose::SIT));
  EXPECT_TRUE(t.yawn.has.test(static_cast<int>(Channel::mouth)));
  EXPECT_EQ(t.yawn.has.count(), 4u);
  // The shipped file has 15 places, and the first kept is "front", so the records keep the file's
  // member order.
  ASSERT_EQ(t.places.PLACES.size(), 15u);
  EXPECT_EQ(t.places.PLACES.front().name, "front");
  EXPECT_EQ(t.places.LINKS[2].final, CatTuning::Final::sit);
  EXPECT_DOUBLE_EQ(t.places.surfaceY("bed")->y, 23);
  EXPECT_DOUBLE_EQ(t.jumps.sit.feet[3][1], -1.75);
  EXPECT_DOUBLE_EQ(t.jumps.CHOREO.hop.pounceApex, 2.5);
}

TEST(CatTuning, StructuralRulesRejectBadValues) {
  struct Case {
    const char* pointer;
    Json value;
    bool valid;
  };
  // Each case edits one value in a fresh copy of the shipped file. These cases show the rules:
  // tailSegments must be an integer of at least 2, SOFT_IK 0 passes but 1 fails, and stride 0
  // fails. Unknown members under CAT are dropped, but an extra member under SMOOTH is rejected.
  const Case cases[] = {
      {"/tuning/SOFT_IK", 1, false},
      {"/tuning/SOFT_IK", 0, true},
      {"/tuning/CAT/tailSegments", 1, false},
      {"/tuning/CAT/tailSegments", 2.5, false},
      {"/tuning/CAT/tailSegments", 2, true},
      {"/tuning/CAT/stride", 0, false},
      {"/tuning/CAT/frontLeg", Json::array({2.7}), false},
      {"/tuning/CAT/walkSpeed", "fast", false},
      {"/tuning/CAT/somethingNew", 3, true},  // unknown members are dropped
      {"/tuning/SMOOTH/extra", 0.3, false},
      {"/tuning/SMOOTH/spine", -0.3, false},
      {"/tuning/PLANTED_POSES/0", "HOP", false},
      {"/yawn/tail", 1, false},
      {"/yawn", Json::object(), true},
      {"/poses/PROWL", Json::object(), false},
      {"/places/LINKS/0/final", "lie", false},
      {"/places/JUMP/prep", 0, false},
      {"/places/PLACES/rug/surface", "", false},
      {"/jumps/FINAL/sit/feet/hr", Json::array({1, 2, 3}), false},
  };
  for (const Case& c : cases) {
    Json file = test::shippedCatJson();
    // Assigning through a JSON pointer creates the member when it is absent, which is how
    // somethingNew and SMOOTH/extra get in.
    file[Json::json_pointer(c.pointer)] = c.value;
    // failureOf runs a second time only to show the message when the expectation fails.
    EXPECT_EQ(failureOf(file).empty(), c.valid) << c.pointer << " = " << c.value.dump() << ": " << failureOf(file);
  }
}

TEST(CatTuning, MissingMembersAreNamedByPath) {
  Json file = test::shippedCatJson();
  file["poses"]["SIT"].erase("breath");
  // The message joins the file name, the dotted path and "is required".
  EXPECT_EQ(failureOf(file), "cat.json: poses.SIT.breath: is required");
  file = test::shippedCatJson();
  file["tuning"]["CAT"].erase("maxDt");
  EXPECT_EQ(failureOf(file), "cat.json: tuning.CAT.maxDt: is required");
}

TEST(CatTuning, CrossCheckListsMissingPlacesThenSurfaceHeights) {
  Json file = test::shippedCatJson();
  auto& places = file["places"]["PLACES"];
  places.erase("rugHunt");
  places["shelfSpot"] = {{"surface", "shelf"}, {"pos", {0, 10, 80}}, {"heading", 0}};
  // rugHunt is named first as a missing place. The added shelfSpot then needs a shelf height that
  // SURFACE_Y lacks.
  EXPECT_EQ(failureOf(file), "cat config is missing rugHunt, the height of shelf");

  file = test::shippedCatJson();
  file["places"]["PLACES"].erase("sill");
  file["places"]["PLACES"].erase("books");
  // Missing places are sorted (books before sill), and every place or link naming desk adds its
  // own entry, giving five height entries here.
  file["places"]["SURFACE_Y"].erase("desk");
  // Every occurrence counts: the desk place, then the links desk names (from before to).
  EXPECT_EQ(failureOf(file),
            "cat config is missing books, sill, the height of desk, the height of desk, the height of desk, "
            "the height of desk, the height of desk");
}

TEST(CatTuning, LinkBetweenSurfacesWithHeightsNeedsNoPlace) {
  Json file = test::shippedCatJson();
  file["places"]["SURFACE_Y"]["shelf"] = 10;
  file["places"]["LINKS"].push_back({{"from", "bed"},
                                     {"to", "shelf"},
                                     {"start", {40, 23, 70}},
                                     {"end", {40, 10, 80}},
                                     {"edge", 2},
                                     {"final", "sit"}});
  // A link between two surfaces that both have heights passes with no place on shelf.
  EXPECT_EQ(failureOf(file), "");
}

}  // namespace
}  // namespace nook
