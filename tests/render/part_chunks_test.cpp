// Runs of triangles: every triangle lands in exactly one run, in order, inside its run's box,
// and neighbouring runs that are both drawn become one range.
#include "render/part_chunks.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace nook::render {
namespace {

// Both comparisons are inclusive, so a point on a face of the box counts as inside, while an empty
// box holds nothing whatever its min and max.
bool inside(const Bounds& box, const glm::vec3& p) {
  return !box.empty && glm::all(glm::lessThanEqual(box.min, p)) && glm::all(glm::lessThanEqual(p, box.max));
}

// A strip of `triangles` triangles along x, one unit each.
MeshData strip(std::size_t triangles, bool indexed) {
  MeshData mesh;
  for (std::size_t t = 0; t < triangles; ++t) {
    const float x = float(t);
    // Triangle t spans x from t to t + 1, and its third corner is lifted to z = t % 3, so each
    // run's box needs depth as well as width; triangle 4, for example, has corners (4,0,0),
    // (5,0,0) and (4,1,1).
    for (const glm::vec3 p : {glm::vec3(x, 0, 0), glm::vec3(x + 1, 0, 0), glm::vec3(x, 1, float(t % 3))}) {
      if (indexed) mesh.indices.push_back(std::uint32_t(mesh.positions.size()));
      mesh.positions.push_back(p);
    }
  }
  // Reversing the indices makes element 0 name the last position, so a run's box only passes if it
  // was built from the positions the indices point at, not from element order.
  if (indexed) std::reverse(mesh.indices.begin(), mesh.indices.end());
  return mesh;
}

TEST(PartChunks, EveryTriangleInOneRunInOrderInsideItsBox) {
  // With rest = chunkTriangles / 2 + 3, the strip fills two runs and leaves a third that is only
  // part full.
  const std::size_t rest = chunkTriangles / 2 + 3;  // a last run that is not full
  for (const bool indexed : {false, true}) {
    const MeshData mesh = strip(2 * chunkTriangles + rest, indexed);
    const std::vector<MeshChunk> chunks = chunkMesh(mesh);
    ASSERT_EQ(chunks.size(), 3u) << indexed;
    // next is the sum of all earlier counts, so each run must start exactly where the one before
    // it ended, with no gap and no overlap.
    GLint next = 0;
    for (const MeshChunk& chunk : chunks) {
      EXPECT_EQ(chunk.first, next) << indexed;
      next += chunk.count;
      for (GLint e = chunk.first; e < chunk.first + chunk.count; ++e) {
        // Indexed meshes find element e's position through the index list, and plain meshes take
        // position e directly.
        const glm::vec3& p = mesh.positions[indexed ? mesh.indices[std::size_t(e)] : std::size_t(e)];
        EXPECT_TRUE(inside(chunk.bounds, p)) << indexed << " element " << e;
      }
    }
    // The counts together must cover all three elements of every triangle.
    EXPECT_EQ(std::size_t(next), mesh.triangleCount() * 3) << indexed;
    EXPECT_EQ(chunks.back().count, GLsizei(rest * 3)) << indexed;
  }
  EXPECT_TRUE(chunkMesh(MeshData{}).empty());
}

TEST(PartChunks, EachLeafBallRunKnowsItsSeed) {
  EllipsoidsShape cluster;
  cluster.items = {{{0, 0, 0}, {1, 1, 1}, 0, 0}, {{3, 0, 0}, {1, 2, 1}, 0, 0}, {{6, 0, 0}, {2, 1, 1}, 0, 0}};
  const std::vector<MeshChunk> chunks = chunkMesh(buildEllipsoids(cluster));
  ASSERT_EQ(chunks.size(), 3u) << "one run per leaf ball";
  for (std::size_t item = 0; item < chunks.size(); ++item)
    EXPECT_FLOAT_EQ(chunks[item].lowestSeed, float(ellipsoidSeed(int(item)))) << item;
  // A strip carries no seeds, so its runs report lowestSeed 0.
  EXPECT_EQ(chunkMesh(strip(10, false)).front().lowestSeed, 0.0f) << "no seeds: never thinned out";
}

TEST(PartChunks, NeighbouringRunsMergeIntoOneRange) {
  const std::vector<MeshChunk> chunks = chunkMesh(strip(4 * chunkTriangles, false));
  DrawRanges ranges;
  // Runs 0 and 1 touch, so they join into one range of 2 x chunkTriangles x 3 elements; run 2 is
  // skipped, so run 3 must start a second range.
  ranges.add(chunks[0]);
  ranges.add(chunks[1]);
  ranges.add(chunks[3]);
  ASSERT_EQ(ranges.counts.size(), 2u);
  EXPECT_EQ(ranges.firsts[0], 0);
  EXPECT_EQ(ranges.counts[0], GLsizei(2 * chunkTriangles * 3));
  EXPECT_EQ(ranges.firsts[1], chunks[3].first);
  ranges.clear();
  EXPECT_TRUE(ranges.empty());
}

TEST(PartChunks, AWorldBoxHoldsEveryTurnedCornerAndItsMargin) {
  const Bounds local{{-1, -2, -3}, {1, 2, 3}, false};
  // glm::rotate post-multiplies, so a point is turned 0.7 radians about y first and then moved 10
  // along x.
  const glm::mat4 model = glm::rotate(glm::translate(glm::mat4(1), glm::vec3(10, 0, 0)), 0.7f, glm::vec3(0, 1, 0));
  const Bounds world = worldBox(model, local, 0.5f);
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of corner choose the sign of x (±1), y (±2) and z (±3), which gives all
    // eight corners of the local box.
    const glm::vec3 p(model * glm::vec4((corner & 1) ? 1 : -1, (corner & 2) ? 2 : -2, (corner & 4) ? 3 : -3, 1));
    // The margin of 0.5 must widen the world box on every side, so each turned corner, pushed 0.5
    // along all axes either way, must still be inside it.
    EXPECT_TRUE(inside(world, p - glm::vec3(0.5f)) && inside(world, p + glm::vec3(0.5f))) << corner;
  }
  // An empty box stays empty when turned or grown, rather than turning into a box around the
  // origin.
  EXPECT_TRUE(worldBox(model, Bounds{}, 1).empty);
  EXPECT_TRUE(grown(Bounds{}, 1).empty);
}

}  // namespace
}  // namespace nook::render
