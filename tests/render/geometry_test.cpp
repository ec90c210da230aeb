// The geometry builder: tessellations, normals, holes, the rounded box's radius, ellipsoid
// seeds, world placement, clock hands, variants and the build's error messages.
#include "content/geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "content/geometry_objects.h"
#include "content/json_check.h"
#include "core/numbers.h"
#include "tests/render/fixtures.h"

namespace nook {
namespace {

// Builds an ObjectDefinition from inline JSON through parseObject, so each test can state an
// object in the same form content files use.
ObjectDefinition objectFrom(const char* json) { return parseObject(JsonNode::root(Json::parse(json), "")); }

// Hole rectangles are given in the quad's 0 to 1 edge parameters. Each hole splits what is left
// into up to four rectangles of two triangles each, and a side that touches the quad's edge leaves
// no rectangle there.
TEST(Quad, HolesLeaveUpToFourRectangles) {
  QuadShape quad{{0, 0, 0}, {10, 0, 0}, {0, -10, 0}, {}};
  EXPECT_EQ(buildQuad(quad).triangleCount(), 2u);
  quad.holes = {{0.25, 0.25, 0.75, 0.75}};
  // A hole from 0.25 to 0.75 on both edges leaves four strips around it: 4 × 2 = 8 triangles.
  EXPECT_EQ(buildQuad(quad).triangleCount(), 8u);
  quad.holes = {{0, 0.25, 0.5, 0.75}};  // touching the left edge
  // Touching the left edge removes the left strip, so three rectangles give 6 triangles.
  EXPECT_EQ(buildQuad(quad).triangleCount(), 6u);
  quad.holes = {{0, 0, 1, 1}};  // covering everything
  EXPECT_EQ(buildQuad(quad).triangleCount(), 0u);
}

TEST(Quad, NormalAndUvsFollowTheEdges) {
  const MeshData mesh = buildQuad({{0, 0, 0}, {10, 0, 0}, {0, -10, 0}, {}});
  // u x v = (0, 0, -100) in content axes: toward the viewer, +z in render axes.
  EXPECT_EQ(mesh.normals[0], glm::vec3(0, 0, 1));
  // The third vertex is the far corner. Origin + u + v is (10, -10, 0) in content axes, which
  // render axes show with y flipped to 10, and its uv is (1, 1).
  EXPECT_EQ(mesh.uvs[2], glm::vec2(1, 1));
  EXPECT_EQ(mesh.positions[2], glm::vec3(10, 10, 0));
}

TEST(Tube, SegmentsAndNormalsInwardAndOnCones) {
  // The two radii 2 and 4 make a cone from y -5 to 5. The test checks that the normals stay
  // horizontal instead of tilting with the slope.
  TubeShape tube{{0, 0}, 2, 4, -5, 5, true};
  const MeshData mesh = buildTube(tube);
  // One band of tubeSegments quads with no caps, at two triangles per quad.
  EXPECT_EQ(mesh.triangleCount(), 2u * tubeSegments);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3 p = mesh.positions[i];
    const glm::vec3 n = mesh.normals[i];
    EXPECT_FLOAT_EQ(n.y, 0) << "normals stay horizontal on a cone";
    // A horizontal normal whose dot with the horizontal position is negative points back toward
    // the axis.
    EXPECT_LT(glm::dot(glm::vec2(n.x, n.z), glm::vec2(p.x, p.z)), 0) << "inward normals point to the axis";
  }
  // Turning inward off must flip the normals to point away from the axis.
  tube.inward = false;
  const MeshData outward = buildTube(tube);
  EXPECT_GT(glm::dot(glm::vec2(outward.normals[0].x, outward.normals[0].z),
                     glm::vec2(outward.positions[0].x, outward.positions[0].z)),
            0);
  // Vertex 2 lies on the ring of radius 4.
  EXPECT_FLOAT_EQ(glm::length(glm::vec2(mesh.positions[2].x, mesh.positions[2].z)), 4);  // bottom ring
}

TEST(Disc, FacesUpWithAPlanarMap) {
  const MeshData mesh = buildDisc({{10, 20}, 5, 0, 4});
  // Even with inner radius 0 the disc keeps two triangles per segment, so the ring is built as
  // quads whose inner edge meets at the centre.
  EXPECT_EQ(mesh.triangleCount(), 2u * tubeSegments);
  EXPECT_EQ(mesh.normals[0], glm::vec3(0, 1, 0));
  // The sixth vertex is the outer ring point at angle 0, (14, 20): the right middle of the map.
  EXPECT_FLOAT_EQ(mesh.uvs[5].x, 1);
  // Planar map with centre (10, 20) and outer radius 4: u = 0.5 + (14 - 10) / 8 = 1 and v = 0.5.
  EXPECT_FLOAT_EQ(mesh.uvs[5].y, 0.5);
}

TEST(RoundedBox, RadiusIsClampedToHalfTheThinnestSide) {
  RoundedShape box;
  box.size = {10, 2, 6};
  box.radius = 5;  // more than half of 2
  const MeshData mesh = buildRounded(box);
  // Six faces of 9 by 9 cells at two triangles each, 972 in all, whatever the radius.
  EXPECT_EQ(mesh.triangleCount(), 6u * 9 * 9 * 2);
  float top = -1e9f, right = -1e9f;
  for (const glm::vec3& p : mesh.positions) {
    top = std::max(top, p.y);
    right = std::max(right, p.x);
  }
  // Radius 5 is clamped to 1, half of the 2 high side. The box keeps its size, so its top sits at
  // 2 / 2 = 1 and its right side at 10 / 2 = 5.
  EXPECT_NEAR(top, 1, 1e-5);
  EXPECT_NEAR(right, 5, 1e-5);
  // The edge's normals lean by atan(k / 4): the vertex next to a flat middle leans 14 degrees.
  bool found = false;
  for (const glm::vec3& n : mesh.normals)
    if (std::abs(std::abs(n.y) - std::cos(std::atan(0.25f))) < 1e-4f && std::abs(n.z) < 1e-6f) found = true;
  EXPECT_TRUE(found);
}

TEST(RoundedBox, EachGridPointIsStoredOnceAndIndexed) {
  RoundedShape box;
  box.size = {4, 2, 6};
  box.radius = 0.5;
  const MeshData mesh = buildRounded(box);
  // Six faces of 10 by 10 grid points, 9 by 9 cells of two triangles.
  EXPECT_EQ(mesh.positions.size(), 6u * 10 * 10);
  EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
  EXPECT_EQ(mesh.triangleCount(), 6u * 9 * 9 * 2);
  // The two triangles of a cell share its diagonal.
  EXPECT_EQ(mesh.indices[0], mesh.indices[3]);
  EXPECT_EQ(mesh.indices[2], mesh.indices[4]);
  // Every index must point into the stored positions.
  EXPECT_LT(*std::max_element(mesh.indices.begin(), mesh.indices.end()), mesh.positions.size());
}

TEST(RoundedBox, RollThenYawThenCentre) {
  RoundedShape box;
  box.size = {4, 1, 1};
  // A quarter roll turns the 4 long x side toward y before the yaw and the move to the centre.
  box.roll = pi / 2;
  box.yaw = 0;
  box.center = {1, 2, 3};
  const MeshData mesh = buildRounded(box);
  float spanY = 0;
  // Content y 2 is render y -2, so p.y + 2 is each vertex's distance from the centre. Half the
  // long side is 2.
  for (const glm::vec3& p : mesh.positions) spanY = std::max(spanY, std::abs(p.y + 2));
  EXPECT_NEAR(spanY, 2, 1e-5);  // the long side stands upright after the roll
}

TEST(Ellipsoids, ItemsMergeIntoOneIndexedMeshWithSeeds) {
  EllipsoidsShape cluster;
  cluster.items = {{{0, 0, 0}, {1, 2, 3}, 0, 0}, {{10, 0, 0}, {1, 1, 1}, 0.5, 0.3}};
  const MeshData mesh = buildEllipsoids(cluster);
  // Each item has 54 vertices and 64 triangles, and both are merged into one mesh.
  EXPECT_EQ(mesh.positions.size(), 2u * 54);
  EXPECT_EQ(mesh.triangleCount(), 2u * 64);
  // The second item's indices are shifted by the first item's 54 vertices.
  EXPECT_EQ(mesh.indices[64 * 3], 54u + mesh.indices[0]);
  EXPECT_FLOAT_EQ(mesh.seeds[0], float(ellipsoidSeed(0)));
  // Every vertex carries its item's seed: vertex 0 has ellipsoidSeed(0) and vertex 54 has
  // ellipsoidSeed(1).
  EXPECT_FLOAT_EQ(mesh.seeds[54], float(ellipsoidSeed(1)));
  const double v = std::sin(12.9898) * 43758.5453;
  // Seed 0 is pinned to this fractional part, so any change to the seed formula shows here.
  EXPECT_DOUBLE_EQ(ellipsoidSeed(0), std::abs(std::fmod(v, 1.0)));
  // The pole of the first item lies at its y radius; normals are unit length.
  EXPECT_NEAR(glm::length(mesh.normals[7]), 1, 1e-5);
  // Vertex 0 is a pole, at the first item's y radius of 2.
  EXPECT_NEAR(std::abs(mesh.positions[0].y), 2, 1e-5);
}

TEST(WorldToRoom, FacingNinetyPutsWestBehindTheViewer) {
  // With facing 90, world (10, 0, 0) lands at (0, 0, -10), behind a viewer who looks toward -z.
  const glm::dvec4 p = worldToRoom(90, {0, 0, 0}) * glm::dvec4(10, 0, 0, 1);
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.z, -10, 1e-12);
  // Facing 180 leaves world axes as they are.
  const glm::dmat4 identity = worldToRoom(180, {0, 0, 0});
  const glm::dvec4 q = identity * glm::dvec4(3, 4, 5, 1);
  EXPECT_NEAR(q.x, 3, 1e-12);
  EXPECT_NEAR(q.y, 4, 1e-12);
  EXPECT_NEAR(q.z, 5, 1e-12);
  const glm::dvec4 shifted = worldToRoom(180, {1, 2, 3}) * glm::dvec4(3, 4, 5, 1);
  // The third argument is subtracted after the turn: (3, 4, 5) - (1, 2, 3) gives x 2 and y 2.
  EXPECT_NEAR(shifted.x, 2, 1e-12);
  EXPECT_NEAR(shifted.y, 2, 1e-12);
}

TEST(ClockHands, FractionsAtQuarterToFour) {
  const LocalClockTime time{15, 45, 30};
  // The hour is taken modulo 12 and counts the minutes with their seconds: 3 + 45.5 / 60 hours out
  // of 12.
  EXPECT_DOUBLE_EQ(handFraction(ClockHand::hour, time), (3 + 45.5 / 60) / 12);
  EXPECT_DOUBLE_EQ(handFraction(ClockHand::minute, time), 45.5 / 60);
  // The second hand counts whole seconds only: 30 / 60.
  EXPECT_DOUBLE_EQ(handFraction(ClockHand::second, time), 0.5);
}

TEST(ClockHands, TickClockTurnsTheHandClockwiseSeenFromTheRoom) {
  const Palette palette = render::testing::testPalette();
  const TextureMap textures;
  const ObjectDefinition clock = objectFrom(R"({"id": "clock", "parts": [{"shape": "rounded",
      "center": [0, -1, -59], "size": [0.2, 2, 0.1], "radius": 0, "face": {"layers": [{"color": "gap"}]},
      "dial": {"pivot": [0, 0, -59], "axis": [0, 0, 1], "hand": "minute"}}]})");
  BuiltObjects built({clock}, palette, textures);
  // At 12:15 the minute fraction is 0.25, a quarter turn of the hand about the dial's axis.
  built.tickClock({12, 15, 0});
  // A clock on the wall behind the default view, seen from the room (looking toward -z, where
  // the screen's right is -x): a quarter past, the hand's tip (content (0, -2, -59), up) points
  // right. The transform is in render axes, where the tip is (0, 2, 59).
  const glm::dvec4 tip = built.parts()[0].transform * glm::dvec4(0, 2, 59, 1);
  // The tip (0, 2, 59) turns to x -2 and y 0, which is screen right for a viewer looking toward
  // -z.
  EXPECT_NEAR(tip.x, -2, 1e-9);
  EXPECT_NEAR(tip.y, 0, 1e-9);
}

TEST(Variants, TheFirstKeyInFileOrderWins) {
  const Palette palette = render::testing::testPalette();
  const TextureMap textures;
  const ObjectDefinition object = objectFrom(R"({"id": "lamp", "parts": [{"shape": "disc", "center": [0, 0],
      "y": 0, "inner": 0, "outer": 1, "face": {"layers": [{"color": "woodD"}],
      "variants": {"light-desk-off": [{"color": "gap"}], "night": [{"color": "plaster"}]}}}]})");
  BuiltObjects built({object}, palette, textures);
  // A layer's key is the colour name prefixed with '#'.
  EXPECT_EQ(built.parts()[0].layers[0].key, "#woodD");
  // light-desk-off comes first in the file, so it wins even though night is listed first among the
  // tokens.
  built.applyTokens({"night", "light-desk-off"});
  EXPECT_EQ(built.parts()[0].layers[0].key, "#gap");
  // With light-desk-off absent, the next key in file order that matches is night.
  built.applyTokens({"night", "light-desk-on"});
  EXPECT_EQ(built.parts()[0].layers[0].key, "#plaster");
  built.applyTokens({"day"});
  // When no variant key matches, the base layers come back, and here the palette index of woodD is
  // checked.
  EXPECT_EQ(built.parts()[0].layers[0].colourIndex, *palette.indexOf("woodD"));
}

TEST(Build, TrimmedMeshesKeepWhatRayQueriesRead) {
  const Palette palette = render::testing::testPalette();
  const TextureMap textures;
  const RoomDefinition room = render::testing::testRoom();
  const BuiltObjects whole(room.objects, palette, textures);
  BuiltObjects forRays(room.objects, palette, textures);
  BuiltObjects none(room.objects, palette, textures);
  // trimMeshes(true) keeps positions, indices and seeds but drops normals and uvs.
  forRays.trimMeshes(true);
  // trimMeshes(false) drops every triangle but keeps each part and its objectId, so part indices
  // still line up.
  none.trimMeshes(false);
  for (std::size_t i = 0; i < whole.parts().size(); ++i) {
    const MeshData& kept = forRays.parts()[i].mesh;
    const MeshData& built = whole.parts()[i].mesh;
    EXPECT_EQ(kept.positions, built.positions) << i;
    EXPECT_EQ(kept.indices, built.indices) << i;
    EXPECT_EQ(kept.seeds, built.seeds) << i;
    EXPECT_TRUE(kept.normals.empty() && kept.uvs.empty()) << i;
    EXPECT_EQ(none.parts()[i].mesh.triangleCount(), 0u) << i;
    EXPECT_EQ(none.parts()[i].objectId, whole.parts()[i].objectId) << i;
  }
}

TEST(Build, MissingPaintsNameTheColourOrTexture) {
  const Palette palette = render::testing::testPalette();
  const TextureMap textures;
  // Returns the ContentError text, or an empty string when the build succeeds.
  const auto message = [&](const char* json) -> std::string {
    try {
      BuiltObjects built({objectFrom(json)}, palette, textures);
    } catch (const ContentError& error) {
      return error.what();
    }
    return "";
  };
  EXPECT_EQ(message(R"({"id": "a", "parts": [{"shape": "disc", "center": [0, 0], "y": 0, "inner": 0, "outer": 1,
      "face": {"layers": [{"color": "mauve"}]}}]})"),
            "colour mauve is not in the palette");
  EXPECT_EQ(message(R"({"id": "a", "parts": [{"shape": "disc", "center": [0, 0], "y": 0, "inner": 0, "outer": 1,
      "face": {"layers": [{"texture": "textures/t999.png"}]}}]})"),
            "texture textures/t999.png is missing");
}

TEST(Build, TurnsFoliageShadowsAndProps) {
  const Palette palette = render::testing::testPalette();
  const TextureMap textures;
  const RoomDefinition room = render::testing::testRoom();
  BuiltObjects built(room.objects, palette, textures);
  ASSERT_EQ(built.parts().size(), room.objects.size());
  // Parts keep the room's object order, so part i is object i of the fixture room.
  EXPECT_TRUE(built.parts()[0].castsSunShadow);  // no shadow field: both maps
  EXPECT_TRUE(built.parts()[2].castsLampShadow);
  EXPECT_FALSE(built.parts()[2].castsSunShadow);
  // Density reaches part 6 only; part 0 stays at 1.
  built.setDensity(0.25);
  EXPECT_DOUBLE_EQ(built.parts()[6].density, 0.25);
  EXPECT_DOUBLE_EQ(built.parts()[0].density, 1);
  built.turnObjects({"blocker"}, {0, 0, 79}, {0, -1, 0}, pi / 2);
  EXPECT_NE(built.parts()[2].transform, glm::dmat4(1.0));
  // Turning by 0 gives back exactly the identity, so the angle sets the whole turn rather than
  // adding to the last one.
  built.turnObjects({"blocker"}, {0, 0, 79}, {0, -1, 0}, 0);
  EXPECT_EQ(built.parts()[2].transform, glm::dmat4(1.0));
  // writingProp makes a prop object by id, and the pen's part does not cast a lamp shadow.
  BuiltObjects pen({writingProp("writing-pen"), writingProp("writing-sheet")}, palette, textures);
  EXPECT_EQ(pen.parts()[1].objectId, "writing-sheet");
  EXPECT_FALSE(pen.parts()[0].castsLampShadow);
}

}  // namespace
}  // namespace nook
