// "cat.json" of the built-in bundle against the cat's shipped tuning tables:
// every block, the 15 poses, the yawn, places, links, floor, rug, basket,
// ceilings, surface heights and the jump choreography.
#include <sstream>

#include <gtest/gtest.h>

#include "baked_assets.h"

namespace nook::test {
namespace {

// Parsed once from the baked bundle and shared by every test in this file.
const Json& cat() {
  static const Json file = bakedJson("cat.json");
  return file;
}

TEST(ShippedCat, TuningBlocks) {
  // Only the members listed here are checked, and each number must equal the shipped one exactly
  // as a double.
  expectContains(Json::parse(R"({
    "CAT": {"frontLeg": [2.7, 2.7], "hindLeg": [2.95, 3.2], "walkSpeed": 8.5, "stride": 7.2, "stance": 0.6,
            "stepLift": 1.3, "turnRate": 2, "turnGain": 3.2, "speedSmooth": 0.32, "turnSmooth": 0.16,
            "groundSmooth": 0.12, "arrive": 0.12, "slowRadius": 4, "minSpeed": 1.2, "standUpDelay": 0.5,
            "energyDrain": 0.00014, "tailSegments": 9, "tailSegment": 1.15, "groundClear": 0.55, "maxDt": 0.05},
    "SMOOTH": {"spine": 0.3, "hipF": 0.32, "hipU": 0.3, "shU": 0.3, "curl": 0.55, "roll": 0.45, "neckPitch": 0.22,
               "neckLen": 0.22, "headYaw": 0.2, "headPitch": 0.18, "headRoll": 0.25, "earBack": 0.1, "eyeOpen": 0.08,
               "mouth": 0.14, "tailPitch": 0.35, "tailCurve": 0.35, "tailYaw": 0.4, "tailWrap": 0.45, "tailSway": 0.5,
               "flf": 0.17, "fls": 0.17, "flu": 0.15, "frf": 0.17, "frs": 0.17, "fru": 0.15,
               "hlf": 0.16, "hls": 0.16, "hlu": 0.12, "hrf": 0.16, "hrs": 0.16, "hru": 0.12,
               "lick": 0.2, "knead": 0.3, "scratch": 0.15, "wiggle": 0.25, "breath": 0.8, "breathRate": 1.2},
    "STEP": {"swing": 0.38, "settleTime": 0.24, "settle": 0.7, "moving": 0.2, "lift": 0.7, "liftPerSpeed": 0.08,
             "weightSmooth": 0.07, "turnReach": 5, "raised": 0.4, "lateStart": 0.35, "perUnit": 0.07,
             "clearance": 0.6, "obstacle": 1},
    "FOOTFALL": {"fl": 0.25, "fr": 0.75, "hl": 0, "hr": 0.5},
    "BOB": {"hip": 0.22, "shoulder": 0.2, "roll": 0.06},
    "BLINK": {"min": 2.5, "max": 6.5, "length": 0.2},
    "EAR_TWITCH": {"min": 3.5, "max": 11, "length": 0.28, "strength": 0.9},
    "TAIL_FLICK": {"min": 4, "max": 10, "length": 0.6},
    "SHADOW": {"length": 6.4, "width": 3.1, "fade": 7, "band": 1.4, "soft": 0.72},
    "RIG": {"frontLimb": [0.8, 0.55], "hindLimb": [1.05, 0.55], "paw": [0.85, 0.45, 0.6], "hips": [2.7, 2.15, 2.15],
            "belly": [3, 1.85, 2], "chest": [3, 2.2, 2.05], "head": [2.35, 2.1, 2.5], "muzzle": [1.05, 0.8, 1.15],
            "tongue": [0.42, 0.18, 0.32], "neck": 1.6, "tailRoot": 0.85, "tailTip": 0.55},
    "LICK_HZ": 3.2, "KNEAD_HZ": 1.4, "SCRATCH_HZ": 7, "WIGGLE_HZ": 2.4,
    "PLANTED_POSES": ["STAND", "WALK", "KNEAD", "CROUCH", "JUMP_PREP", "JUMP_LAND"],
    "SOFT_IK": 0.9, "GROUND_BLEND": 0.12
  })"),
                 cat().at("tuning"), "tuning");
  // Because expectContains allows extra members, this count pins SMOOTH to exactly the 37 channels
  // listed above.
  EXPECT_EQ(cat().at("tuning").at("SMOOTH").size(), 37u);
}

// The pose tables as printed: a header row of pose names, then one row per channel.
const char* const kPoseTables =
    R"(| channel | `STAND` | `WALK` | `SIT` | `LOAF` | `CURL` | `SIDE` | `CROUCH` | `KNEAD` |
| `spine` | 7.4 | 7.4 | 5.6 | 6.4 | 6 | 7 | 7 | 6.8 |
| `hipF` | -3 | -3 | -2.2 | -3.2 | -3.2 | -3.2 | -3.6 | -3 |
| `hipU` | 5.7 | 5.7 | 2.5 | 2.3 | 2.2 | 2 | 3.9 | 4.9 |
| `shU` | 5.9 | 5.9 | 6.2 | 2.6 | 2.2 | 2.1 | 2.8 | 4.4 |
| `curl` | 0 | 0 | 0 | 0 | 1.3 | -0.25 | 0 | 0 |
| `roll` | 0 | 0 | 0 | 0 | 0.55 | -1.25 | 0 | 0 |
| `neckPitch` | 0.8 | 0.8 | 1 | 0.9 | 0.1 | 0.15 | 0.1 | 0.6 |
| `neckLen` | 1.7 | 1.7 | 1.6 | 1.7 | 1.6 | 1.5 | 2 | 1.7 |
| `headYaw` | 0 | 0 | 0 | 0 | 1 | -0.2 | 0 | 0 |
| `headPitch` | -0.05 | -0.15 | 0 | 0 | -0.5 | -0.1 | 0.05 | -0.1 |
| `headRoll` | 0 | 0 | 0 | 0 | 0.4 | -0.9 | 0 | 0 |
| `earBack` | 0 | 0 | 0 | 0 | 0.25 | 0 | -0.25 | 0 |
| `eyeOpen` | 1 | 1 | 1 | 1 | 0 | 0.25 | 1 | 0.3 |
| `mouth` | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |
| `tailPitch` | 0.45 | 1.15 | -1.3 | -0.3 | -0.7 | -0.1 | -0.15 | 0.8 |
| `tailCurve` | 0.12 | -0.1 | 0.05 | 0 | 0 | 0 | 0.04 | 0.05 |
| `tailYaw` | 0 | 0 | 0.25 | 0.45 | -0.3 | 0 | 0 | 0 |
| `tailWrap` | 0 | 0 | 0.3 | 0.3 | -0.35 | 0.08 | 0 | 0 |
| `tailSway` | 0.22 | 0.12 | 0.03 | 0.03 | 0.01 | 0.06 | 0 | 0.15 |
| `flf` | 4.3 | 4.3 | 2.5 | 2.6 | 2.6 | 5.2 | 3.6 | 4.3 |
| `fls` | 1.1 | 1.1 | 0.95 | 0.9 | 0.9 | -2.4 | 1.1 | 1.1 |
| `flu` | 0 | 0 | 0 | 0.4 | 0.4 | 0.8 | 0 | 0 |
| `frf` | 3.6 | 3.6 | 2.5 | 2.6 | 2.6 | 4.9 | 3.6 | 3.6 |
| `frs` | -1.1 | -1.1 | -0.95 | -0.9 | -0.9 | -2.9 | -1.1 | -1.1 |
| `fru` | 0 | 0 | 0 | 0.4 | 0.4 | 0.8 | 0 | 0 |
| `hlf` | -4.2 | -4.2 | 0.4 | -2.2 | -2.2 | -5.4 | -3.8 | -4.2 |
| `hls` | 1.3 | 1.3 | 1.75 | 1.6 | 1.6 | -2.2 | 1.3 | 1.3 |
| `hlu` | 0 | 0 | 0 | 0.4 | 0.4 | 0.8 | 0 | 0 |
| `hrf` | -3.6 | -3.6 | 0.4 | -2.2 | -2.2 | -5 | -3.8 | -3.6 |
| `hrs` | -1.3 | -1.3 | -1.75 | -1.6 | -1.6 | -2.8 | -1.3 | -1.3 |
| `hru` | 0 | 0 | 0 | 0.4 | 0.4 | 0.8 | 0 | 0 |
| `breath` | 1 | 1 | 1 | 1 | 1.4 | 1.2 | 1 | 1 |
| `breathRate` | 0.45 | 0.45 | 0.45 | 0.38 | 0.28 | 0.32 | 0.45 | 0.45 |
| channel | `STRETCH_FRONT` | `STRETCH_BACK` | `JUMP_PREP` | `JUMP_PUSH` | `JUMP_FLY` | `JUMP_REACH` | `JUMP_LAND` |
| `spine` | 7.6 | 7.4 | 6.6 | 7.6 | 7.8 | 7.8 | 7.4 |
| `hipF` | -3 | -3 | -3.4 | -3 | -3 | -3 | -3 |
| `hipU` | 5.6 | 4.8 | 3.1 | 5.9 | 5.6 | 5.6 | 4.6 |
| `shU` | 2.5 | 5 | 3.6 | 6.6 | 5.6 | 5.6 | 3.8 |
| `neckPitch` | 0.1 | 0.6 | 0.5 | 0.7 | 0.6 | 0.6 | 0.5 |
| `headPitch` | 0.25 | 0.2 | 0.3 | 0.3 | 0.1 | 0.1 | -0.05 |
| `earBack` | 0 | 0 | -0.2 | 0 | 0 | 0 | 0 |
| `eyeOpen` | 0.3 | 0.4 | 1 | 1 | 1 | 1 | 1 |
| `tailPitch` | 0.85 | 0.3 | -0.2 | 0.05 | 0.1 | 0.1 | 0.4 |
| `tailCurve` | -0.1 | 0.05 | 0.05 | 0.02 | 0.02 | 0.02 | 0.12 |
| `tailSway` | 0.04 | 0.22 | 0 | 0 | 0 | 0 | 0.05 |
| `flf` | 8.3 | 4.3 | 3 | 5 | 4.6 | 5.6 | 4.3 |
| `fls` | 1 | 1.1 | 1.1 | 1.1 | 1.1 | 1.1 | 1.1 |
| `flu` | 0 | 0 | 0 | 2.2 | 3 | 0.3 | 0 |
| `frf` | 8.3 | 3.6 | 3 | 4.8 | 4.4 | 5.4 | 3.6 |
| `frs` | -1 | -1.1 | -1.1 | -1.1 | -1.1 | -1.1 | -1.1 |
| `fru` | 0 | 0 | 0 | 2 | 2.8 | 0.4 | 0 |
| `hlf` | -4.2 | -8.3 | -3.2 | -4.2 | -6.4 | -4.4 | -4.2 |
| `hls` | 1.3 | 1.3 | 1.3 | 1.3 | 1.3 | 1.3 | 1.3 |
| `hlu` | 0 | 1.4 | 0 | 0 | 1.8 | 1.4 | 0 |
| `hrf` | -3.6 | -3.6 | -3.2 | -4 | -6.2 | -4.2 | -3.6 |
| `hrs` | -1.3 | -1.3 | -1.3 | -1.3 | -1.3 | -1.3 | -1.3 |)";

// Each table row is split on '|' and every value is checked against the pose named by its column;
// the remaining channels are checked afterwards by fixed expectations.
TEST(ShippedCat, PosesMatchTheirTables) {
  const Json& poses = cat().at("poses");
  // Fifteen poses: eight columns in the first table and seven in the second.
  ASSERT_EQ(poses.size(), 15u);
  std::istringstream lines(kPoseTables);
  std::string line;
  std::vector<std::string> header;
  int checked = 0;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    std::string cell;
    // Every line starts with '|', so this first read drops the empty text before it.
    std::getline(row, cell, '|');
    while (std::getline(row, cell, '|')) {
      // Spaces and backticks are trimmed, so "`STAND`" becomes "STAND"; a cell holding nothing
      // else is dropped.
      const auto first = cell.find_first_not_of(" `");
      const auto last = cell.find_last_not_of(" `");
      if (first != std::string::npos) cells.push_back(cell.substr(first, last - first + 1));
    }
    // A header row replaces the pose names, so rows below the second header are read against the
    // second table's seven columns.
    if (cells.front() == "channel") {
      header.assign(cells.begin() + 1, cells.end());
      continue;
    }
    // Cell 0 names the channel and cell i holds its value in pose header[i - 1]; in the `spine`
    // row, cell 1 is STAND's spine, 7.4.
    for (std::size_t i = 1; i < cells.size(); ++i) {
      // at() throws when a pose or channel is missing from the JSON, and std::stod reads the
      // printed text, so the stored number must parse to the same double.
      EXPECT_EQ(poses.at(header[i - 1]).at(cells[0]).get<double>(), std::stod(cells[i]))
          << header[i - 1] << " " << cells[0];
      ++checked;
    }
  }
  // The tables hold 33 × 8 + 22 × 7 = 418 values, so the floor of 400 catches a parse that lost
  // rows or a whole table.
  EXPECT_GT(checked, 400);
  // The channels the second table leaves out, and the act channels that no pose raises.
  for (const char* pose :
       {"STRETCH_FRONT", "STRETCH_BACK", "JUMP_PREP", "JUMP_PUSH", "JUMP_FLY", "JUMP_REACH", "JUMP_LAND"})
    expectContains(Json::parse(R"({"curl": 0, "roll": 0, "headYaw": 0, "headRoll": 0, "tailYaw": 0, "tailWrap": 0,
                                   "neckLen": 1.7, "breath": 1, "breathRate": 0.45})"),
                   poses.at(pose), pose);
  // Every pose holds exactly 37 channels, the same count as the SMOOTH block, and each has mouth
  // and the four act channels at 0.
  for (const auto& [name, pose] : poses.items()) {
    EXPECT_EQ(pose.size(), 37u) << name;
    expectContains(Json::parse(R"({"mouth": 0, "lick": 0, "knead": 0, "scratch": 0, "wiggle": 0})"), pose, name);
  }
  // The yawn holds only these four channels, as the size check below confirms.
  expectContains(Json::parse(R"({"headPitch": 0.6, "mouth": 1, "eyeOpen": 0, "earBack": 0.6})"), cat().at("yawn"),
                 "yawn");
  EXPECT_EQ(cat().at("yawn").size(), 4u);
}

// Each named place is checked for its surface, position and heading, followed by the links between
// surfaces and the floor, rug, basket and ceiling blocks.
TEST(ShippedCat, PlacesLinksAndFloorModel) {
  // Headings below are written as fractions of this pi.
  constexpr double pi = 3.141592653589793;
  struct Place {
    const char* name;
    const char* surface;
    double x, y, z, heading;
  };
  // The loop pairs these rows with the PLACES members by position, so this order must match the
  // order in which Json iterates the object's keys.
  const Place places[] = {
      {"front", "floor", -2, 43.4, 57, -pi / 2},       {"rug", "floor", -10, 43.4, 62, 0},
      {"rugHunt", "floor", -24, 43.4, 61, 0},          {"books", "floor", -32, 44, 64, 0.68 * pi},
      {"underWindow", "floor", -14, 43.4, 68, pi / 2}, {"left", "floor", -30, 44, 57, -0.3 * pi},
      {"right", "floor", 14, 43.4, 59, -0.7 * pi},     {"desk", "desk", -8, 22, 89, -pi / 2},
      {"sill", "sill", -8, 16, 96.8, pi / 2},          {"bed", "bed", 42, 23, 72, -pi / 2},
      {"hideHead", "floor", 36, 44, 88, pi},           {"hideHeadDoor", "floor", 23, 44, 88, 0},
      {"hideFoot", "floor", 36, 44, 68, pi},           {"hideFootDoor", "floor", 22, 44, 68, 0},
      {"catbed", "floor", -40, 42.5, 72, -0.65 * pi},
  };
  const Json& block = cat().at("places");
  // Equal sizes also keep places[i++] from running past the end of the array.
  ASSERT_EQ(block.at("PLACES").size(), std::size(places));
  std::size_t i = 0;
  for (const auto& [name, place] : block.at("PLACES").items()) {
    const Place& p = places[i++];
    EXPECT_EQ(name, p.name);
    EXPECT_EQ(place.at("surface"), p.surface) << name;
    // The position must equal the three coordinates as one JSON array, in x, y, z order.
    EXPECT_EQ(place.at("pos"), Json::array({p.x, p.y, p.z})) << name;
    // A tolerance of 1e-12 covers headings such as 0.68 * pi, whose product here may differ from
    // the stored number in its last bits.
    EXPECT_NEAR(place.at("heading").get<double>(), p.heading, 1e-12) << name;
  }
  // The books heading is also pinned exactly: 0.68 × 3.14159265… = 2.1362830044410597.
  EXPECT_EQ(block.at("PLACES").at("books").at("heading").get<double>(), 2.1362830044410597);
  // LINKS is compared in order and length as an array, so a reordered or extra link fails; the
  // other blocks may hold more members than listed.
  expectContains(Json::parse(R"({
    "LINKS": [
      {"from": "floor", "to": "desk", "start": [-5, 44, 76], "end": [-6, 22, 86], "edge": 6, "final": "stand"},
      {"from": "desk", "to": "floor", "start": [-6, 22, 85], "end": [-5, 44, 70], "edge": 3, "final": "stand"},
      {"from": "desk", "to": "sill", "start": [-8, 22, 91], "end": [-8, 16, 96.8], "edge": 4, "final": "sit"},
      {"from": "sill", "to": "desk", "start": [-8, 16, 96.8], "end": [-8, 22, 89], "edge": 1.8, "final": "stand"},
      {"from": "floor", "to": "bed", "start": [22, 44, 62], "end": [35, 23, 64], "edge": 6, "final": "stand"},
      {"from": "bed", "to": "floor", "start": [34, 23, 62], "end": [15, 43.4, 57], "edge": 5, "final": "stand"}],
    "JUMP": {"prep": 0.6, "airSmooth": 0.35, "pouncePrep": 1.9, "pounceDistance": 10, "hopRise": 3},
    "RUG": {"x0": -30, "x1": 26, "z0": 53, "z1": 72, "y": 43.4},
    "FLOOR": {"y": 44, "zMin": 55, "zMax": 69, "margin": 8, "visible": 0.8, "right": 18, "detour": [-27, 59],
              "via": 64, "viaFrom": 70},
    "CATBED_AVOID": {"x": -40, "z": 72, "r": 10.5},
    "CEILINGS": [{"x0": 30, "x1": 64, "z0": 54, "z1": 97, "y": 36}],
    "SURFACE_Y": {"desk": 22, "sill": 16, "bed": 23},
    "OUTSIDE_POINT": [-8, -30, 130], "BOOKS_POINT": [-48, -12, 92],
    "CATBED": {"x": -40, "z": 72, "outer": 7, "inner": 5, "rim": 41, "cushion": 42.5, "floor": 44}
  })"),
                 block, "places");
  // Only the length of CAMERA_POINT is checked: three coordinates, with their values left free.
  EXPECT_EQ(block.at("CAMERA_POINT").size(), 3u);
}

// The jump timing, the side offsets of the feet and the final stand and sit layouts.
TEST(ShippedCat, JumpChoreography) {
  // The FINAL pairs repeat the pose tables: stand's hips [-3, 5.7] are STAND's hipF and hipU, and
  // sit's hl [0.4, 1.75] is SIT's hlf and hls.
  expectContains(Json::parse(R"({
    "CHOREO": {"stepLift": 0.35, "stepLiftMax": 1.6, "stepMin": 0.5, "settle": 0.4, "contact": 0.3,
               "up": {"push": 0.16, "reachBase": 0.1, "reachPerRise": 0.008, "pull": 0.2},
               "down": {"lean": 0.22, "fallBase": 0.2, "fallPerDrop": 0.022, "compress": 0.16},
               "hop": {"push": 0.13, "airBase": 0.1, "airPerDistance": 0.012, "reach": 0.1, "compress": 0.12,
                       "apex": 1.5, "pounceApex": 2.5}},
    "FEET_SIDE": {"fl": 1, "fr": -1, "hl": 1.3, "hr": -1.3},
    "FINAL": {
      "stand": {"hips": [-3, 5.7], "sh": [4.4, 5.9],
                "feet": {"fl": [4.3, 1.1], "fr": [3.6, -1.1], "hl": [-4.2, 1.3], "hr": [-3.6, -1.3]}},
      "sit": {"hips": [-2.2, 2.5], "sh": [2, 6.2],
              "feet": {"fl": [2.5, 0.95], "fr": [2.5, -0.95], "hl": [0.4, 1.75], "hr": [0.4, -1.75]}}}
  })"),
                 cat().at("jumps"), "jumps");
}

}  // namespace
}  // namespace nook::test
