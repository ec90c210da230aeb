#include "render/scene_group.h"

#include "render/face_culling.h"

namespace nook::render {

SceneGroup::SceneGroup(BuiltObjects builtObjects, bool directMember)
    : objects(std::move(builtObjects)), direct(directMember) {
  meshes.reserve(objects.parts().size());
  bounds.reserve(objects.parts().size());
  chunks.reserve(objects.parts().size());
  for (const BuiltPart& part : objects.parts()) {
    meshes.push_back(uploadMesh(part.mesh));
    casterMeshes.push_back(part.castsLampShadow || part.castsSunShadow ? uploadPositions(part.mesh) : GpuMesh{});
    bounds.push_back(boundsOf(part.mesh));
    chunks.push_back(chunkMesh(part.mesh));
    closedWinding.push_back(part.closed ? outwardWinding(part.mesh) : std::nullopt);
  }
}

bool SceneGroup::onLayer(std::size_t part, RenderLayer layer) const {
  const BuiltPart& p = objects.parts()[part];
  switch (layer) {
    case RenderLayer::view: return true;
    case RenderLayer::lamp: return p.castsLampShadow;
    case RenderLayer::sun: return p.castsSunShadow;
  }
  return false;
}

}  // namespace nook::render
