// Triangle meshes of the five part shapes, on the CPU. Shapes are described in content axes
// (y down); every position and normal leaves in render axes (x, -y, -z), y up. The renderer
// uploads MeshData as it is; nothing here touches the GPU.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/object_definition.h"

namespace nook {

inline constexpr int tubeSegments = 72;
inline constexpr int roundSegments = 4;
inline constexpr int leafSegmentsAround = 8;
inline constexpr int leafSegmentsPoleToPole = 5;

struct MeshData {
  std::vector<glm::vec3> positions;  // render axes
  std::vector<glm::vec3> normals;    // unit, render axes
  std::vector<glm::vec2> uvs;
  std::vector<float> seeds;            // one per vertex for ellipsoid clusters, else empty (reads as 0)
  std::vector<std::uint32_t> indices;  // empty: every three vertices make one triangle

  std::size_t triangleCount() const { return (indices.empty() ? positions.size() : indices.size()) / 3; }
  // The three vertex numbers of triangle t.
  std::array<std::uint32_t, 3> triangle(std::size_t t) const;
};

MeshData buildQuad(const QuadShape& quad);
MeshData buildTube(const TubeShape& tube);
MeshData buildDisc(const DiscShape& disc);
// The rounded box at its built place (roll, yaw, centre); a dial turns it afterwards.
MeshData buildRounded(const RoundedShape& box);
MeshData buildEllipsoids(const EllipsoidsShape& cluster);
MeshData buildPartMesh(const PartShape& shape);

// The seed of ellipsoid item i (0-based): in [0, 1), the same for every run.
double ellipsoidSeed(std::size_t item);

// The transform that places world points (compass-fixed world axes) into room axes, both in
// content axes: x_room = -dx cos f + dz sin f, y_room = y - oy, z_room = -dx sin f - dz cos f,
// with dx, dz measured from the room's origin and f its facing in degrees.
glm::dmat4 worldToRoom(double facing, const glm::dvec3& origin);
// The same transform expressed in render axes (for a group whose meshes are in render axes).
glm::dmat4 contentTransformToRender(const glm::dmat4& contentTransform);
// The rotation by `angle` radians about `axis` through `pivot` (right-hand rule), content axes.
glm::dmat4 turnAbout(const glm::dvec3& pivot, const glm::dvec3& axis, double angle);

}  // namespace nook
