// A built mesh on the GPU: one vertex array with the fixed attribute slots of every surface
// program (position 0, normal 1, uv 2, bary 3, aSeed 4). Attributes a mesh lacks read as 0.
#pragma once

#include "content/geometry.h"
#include "render/gl_objects.h"

namespace nook::render {

struct GpuMesh {
  VertexArray vertexArray;
  Buffer vertices;
  Buffer indices;
  GLsizei count = 0;  // vertices or indices drawn
  bool indexed = false;

  void draw() const;
};

GpuMesh uploadMesh(const MeshData& mesh);

}  // namespace nook::render
