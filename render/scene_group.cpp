/*
 * Builds a group's GPU state from its built parts. For each part, in order, the constructor
 * uploads a full mesh, a positions-only mesh for shadow casters, the part's box, its triangle runs
 * and, for closed parts, the outward winding, so every vector is indexed like objects.parts().
 * onLayer then tells which passes draw a part.
 */
#include "render/scene_group.h"

#include "render/face_culling.h"

namespace nook::render {

SceneGroup::SceneGroup(BuiltObjects builtObjects, bool directMember)
    : objects(std::move(builtObjects)), direct(directMember) {
  meshes.reserve(objects.parts().size());
  bounds.reserve(objects.parts().size());
  chunks.reserve(objects.parts().size());
  for (const BuiltPart& part : objects.parts()) {
    // A closed part is drawn from its outer side, so each of its triangles must face outwards.
    const std::optional<MeshData> oriented = part.closed ? std::optional(orientOutward(part.mesh)) : std::nullopt;
    const MeshData& mesh = oriented ? *oriented : part.mesh;
    meshes.push_back(uploadMesh(mesh));
    // Non-casters still get an entry, an empty GpuMesh, so casterMeshes keeps one slot per part.
    casterMeshes.push_back(part.castsLampShadow || part.castsSunShadow ? uploadPositions(mesh) : GpuMesh{});
    bounds.push_back(boundsOf(mesh));
    chunks.push_back(chunkMesh(mesh));
    closedWinding.push_back(oriented ? outwardWinding(mesh) : std::nullopt);
  }
  // Comes only after the loop, which still reads each part's mesh.
  objects.trimMeshes(direct);
}

bool SceneGroup::onLayer(std::size_t part, RenderLayer layer) const {
  const BuiltPart& p = objects.parts()[part];
  switch (layer) {
    case RenderLayer::view: return true;
    case RenderLayer::lamp: return p.castsLampShadow;
    case RenderLayer::sun: return p.castsSunShadow;
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

}  // namespace nook::render
