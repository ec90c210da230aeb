/*
 * Cuts a mesh into runs of up to chunkTriangles triangles, each with the bounds and lowest seed of
 * its vertices. It also provides boxes taken into world space and grown for culling. DrawRanges
 * joins the runs that pass culling into as few draw ranges as possible.
 */
#include "render/part_chunks.h"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace nook::render {

std::vector<MeshChunk> chunkMesh(const MeshData& mesh) {
  std::vector<MeshChunk> chunks;
  const std::size_t triangles = mesh.triangleCount();
  for (std::size_t start = 0; start < triangles; start += chunkTriangles) {
    const std::size_t end = std::min(triangles, start + chunkTriangles);
    MeshChunk chunk;
    // Three entries per triangle, whether indices or vertices. For 150 triangles this gives runs
    // at 0, 192 and 384, counting 192, 192 and 66.
    chunk.first = GLint(start * 3);
    chunk.count = GLsizei((end - start) * 3);
    float lowest = std::numeric_limits<float>::max();
    for (std::size_t t = start; t < end; ++t) {
      for (const std::uint32_t v : mesh.triangle(t)) {
        const glm::vec3& p = mesh.positions[v];
        chunk.bounds.min = chunk.bounds.empty ? p : glm::min(chunk.bounds.min, p);
        chunk.bounds.max = chunk.bounds.empty ? p : glm::max(chunk.bounds.max, p);
        chunk.bounds.empty = false;
        if (!mesh.seeds.empty()) lowest = std::min(lowest, mesh.seeds[v]);
      }
    }
    // The seed is written only when the mesh has seeds, so a seedless run keeps 0.
    if (!mesh.seeds.empty()) chunk.lowestSeed = lowest;
    chunks.push_back(chunk);
  }
  return chunks;
}

Bounds grown(Bounds box, float margin) {
  if (box.empty) return box;
  box.min -= glm::vec3(margin);
  box.max += glm::vec3(margin);
  return box;
}

Bounds worldBox(const glm::mat4& model, const Bounds& local, float margin) {
  Bounds box;
  if (local.empty) return box;
  // All eight corners are transformed because a rotation can move a box's extremes to any corner.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 q(model * glm::vec4(boxCorner(local, corner), 1.0f));
    box.min = box.empty ? q : glm::min(box.min, q);
    box.max = box.empty ? q : glm::max(box.max, q);
    box.empty = false;
  }
  return grown(box, margin);
}

void DrawRanges::add(const MeshChunk& chunk) {
  // A run is joined only to the last range, so runs added in increasing order merge. For example,
  // a range at 0 with count 192 plus a run at 192 becomes a single range of 384.
  if (!counts.empty() && firsts.back() + counts.back() == chunk.first) {
    counts.back() += chunk.count;
    return;
  }
  firsts.push_back(chunk.first);
  counts.push_back(chunk.count);
}

}  // namespace nook::render
