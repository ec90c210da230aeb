// A built mesh on the GPU: one vertex array with the fixed attribute slots of every surface
// program (position 0, normal 1, uv 2, bary 3, aSeed 4). Attributes a mesh lacks read as 0.
#pragma once

#include <cstdint>
#include <vector>

#include "content/geometry.h"
#include "render/gl_objects.h"
#include "render/part_chunks.h"

namespace nook::render {

struct GpuMesh {
  VertexArray vertexArray;
  Buffer vertices;
  Buffer indices;
  GLsizei count = 0;  // vertices or indices drawn
  bool indexed = false;

  void draw() const;
  // Only these runs of the mesh (indices or vertices), in order, with one call.
  void draw(const DrawRanges& ranges) const;
  // `count` indices from `first` of an indexed mesh.
  void draw(GLsizei first, GLsizei count) const;
  // Replaces the indices of a mesh made by `sharingVertices`.
  void setIndices(const std::vector<std::uint32_t>& list);
  // Replaces them with these runs of `from`'s indices, in order, copied by GL.
  void copyIndices(const GpuMesh& from, const DrawRanges& runs);
};

GpuMesh uploadMesh(const MeshData& mesh);
// The vertices of `mesh` (which must outlive the result) with an element buffer of their own, for
// indices gathered anew as often as every frame.
GpuMesh sharingVertices(const GpuMesh& mesh);
// The same triangles in the same order with positions only, each distinct position stored once
// and the triangles indexed: what the shadow maps draw. The driver shades a shared corner once
// instead of once per triangle, and the triangles, hence every covered texel, stay the same.
GpuMesh uploadPositions(const MeshData& mesh);
// The positions and the indices of an indexed `mesh` (which must outlive the result), read in
// place: for the shadow maps of a mesh whose corners are already shared, a copy of its positions
// would only take memory.
GpuMesh positionsOf(const GpuMesh& mesh);

}  // namespace nook::render
