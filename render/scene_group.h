// The renderer's tiny scene graph: a group holds the built parts of some objects (the room, the
// world outside, or one prop) with their GPU meshes, under one matrix. Only the room's group is
// a direct member of the scene for screen queries; the world and props are not.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "content/geometry_objects.h"
#include "render/frustum.h"
#include "render/gpu_mesh.h"
#include "render/part_chunks.h"

namespace nook::render {

// Render layers: every mesh is on the view layer; casters also on the lamp or sun layer.
enum class RenderLayer { view, lamp, sun };

struct SceneGroup {
  SceneGroup(BuiltObjects builtObjects, bool directMember);

  BuiltObjects objects;                        // meshes kept for ray queries in a direct group, dropped in the others
  std::vector<GpuMesh> meshes;                 // one per part, same order
  std::vector<GpuMesh> casterMeshes;           // positions only, for the shadow maps; empty for non-casters
  std::vector<Bounds> bounds;                  // each part's box in its own coordinates
  std::vector<std::vector<MeshChunk>> chunks;  // each part's runs of triangles
  // Closed parts: the winding their faces turn outwards in.
  std::vector<std::optional<GLenum>> closedWinding;
  glm::dmat4 matrix{1.0};  // render axes; the world's is fixed, a prop's is set by its owner
  bool visible = true;
  bool direct = false;  // takes part in pick, hitDistance and pointAt

  bool onLayer(std::size_t part, RenderLayer layer) const;
  // The part's full model transform: group matrix times the part's own transform.
  glm::dmat4 model(std::size_t part) const { return matrix * objects.parts()[part].transform; }
};

}  // namespace nook::render
