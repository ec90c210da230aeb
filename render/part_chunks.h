// A part's triangles in runs of a few hundred, each with its own box, so a view draws only the
// runs that can reach it. Big meshes (72-segment tubes, foliage clusters of many ellipsoids)
// mostly straddle a view's edge or a cube map face; culling their runs instead of whole parts
// spares the software rasteriser the vertex work of everything outside, without changing a
// drawn pixel: a triangle wholly beyond one clip plane never yields a fragment.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "content/geometry.h"
#include "render/frustum.h"
#include "render/gl_api.h"

namespace nook::render {

// Triangles per run: one foliage ellipsoid (8 by 5 segments make 64 triangles) or a short
// stretch of a tube, so a leaf ball that the wall hides is left out on its own.
inline constexpr std::size_t chunkTriangles = 64;

struct MeshChunk {
  GLint first = 0;    // first index (indexed meshes) or vertex
  GLsizei count = 0;  // indices or vertices
  Bounds bounds;      // the run's vertices, in the mesh's own coordinates
  // The smallest foliage seed among the run's vertices (0 without seeds): when the season's
  // density lies below it, every fragment of the run would be discarded.
  float lowestSeed = 0;
};

// The mesh's triangles in order, cut into runs of `chunkTriangles`.
std::vector<MeshChunk> chunkMesh(const MeshData& mesh);

// Boxes are grown by this much before a cull test, so the driver's own rounding of a vertex
// near a clip plane can never disagree with the test about a triangle that touches the view.
inline constexpr float cullSlack = 1e-3f;

// The box grown by `margin` on every side (an empty box stays empty).
Bounds grown(Bounds box, float margin);

// The box around `local` taken through `model` (all eight corners), grown by `margin` on every side.
Bounds worldBox(const glm::mat4& model, const Bounds& local, float margin);

// Runs of consecutive chunks to draw, merged so that neighbours become one range.
struct DrawRanges {
  std::vector<GLint> firsts;
  std::vector<GLsizei> counts;

  void clear() {
    firsts.clear();
    counts.clear();
  }
  void add(const MeshChunk& chunk);
  bool empty() const { return counts.empty(); }
};

}  // namespace nook::render
