// Drawing closed surfaces from one side must never change a pixel: the winding is read from the
// mesh itself, a mirroring transform turns it around, and a surface the near plane cuts open
// stays two-sided.
#include "render/face_culling.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "render/sky_dome.h"

namespace nook::render {
namespace {

MeshData cluster() {
  EllipsoidsShape shape;
  shape.items = {{{0, 0, 0}, {3, 2, 1}, 0.4, 0.2}, {{5, 1, 0}, {1, 1, 2}, 0, 0}};
  return buildEllipsoids(shape);
}

TEST(FaceCulling, TheWindingIsReadFromTheNormals) {
  MeshData mesh = cluster();
  EXPECT_EQ(outwardWinding(mesh), std::optional<GLenum>(GL_CCW));
  // The same items with every triangle turned around.
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
  EXPECT_EQ(outwardWinding(mesh), std::optional<GLenum>(GL_CW));
  // One item turned around: the triangles disagree and nothing may be skipped.
  const MeshData straight = cluster();
  std::copy(straight.indices.begin(), straight.indices.begin() + 64 * 3, mesh.indices.begin());
  EXPECT_EQ(outwardWinding(mesh), std::nullopt);
  EXPECT_EQ(outwardWinding(MeshData{}), std::nullopt);
}

TEST(FaceCulling, ARoundedBoxIsTurnedToFaceOutwardsEverywhere) {
  // Opposite faces of the box are built with the same vertex order.
  RoundedShape shape;
  shape.center = {1, 2, 3};
  shape.size = {4, 2, 6};
  shape.radius = 0.5;
  shape.roll = 0.3;
  const MeshData built = buildRounded(shape);
  EXPECT_EQ(outwardWinding(built), std::nullopt);
  const MeshData turned = orientOutward(built);
  EXPECT_EQ(outwardWinding(turned), std::optional<GLenum>(GL_CCW));
  // The same corners with the same values, only their order within a triangle changed.
  ASSERT_EQ(turned.positions.size(), built.positions.size());
  for (std::size_t t = 0; t < built.triangleCount(); ++t) {
    const auto original = built.triangle(t);
    const auto now = turned.triangle(t);
    EXPECT_EQ(turned.positions[now[0]], built.positions[original[0]]) << t;
    EXPECT_TRUE((turned.positions[now[1]] == built.positions[original[1]] &&
                 turned.positions[now[2]] == built.positions[original[2]]) ||
                (turned.positions[now[1]] == built.positions[original[2]] &&
                 turned.positions[now[2]] == built.positions[original[1]]))
        << t;
    EXPECT_EQ(turned.uvs[now[0]], built.uvs[original[0]]) << t;
  }
}

TEST(FaceCulling, AMirroringTransformTurnsTheFrontAround) {
  EXPECT_EQ(frontFaceFor(GL_CCW, glm::scale(glm::mat4(1), glm::vec3(2, 3, 4))), GLenum(GL_CCW));
  EXPECT_EQ(frontFaceFor(GL_CCW, glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1))), GLenum(GL_CW));
  EXPECT_EQ(frontFaceFor(GL_CW, glm::scale(glm::mat4(1), glm::vec3(-1, -1, 1))), GLenum(GL_CW));
}

TEST(FaceCulling, OnlyBoxesWhollyBeyondTheNearPlaneAreClosed) {
  // Looking down -z from the origin, near 1, far 100.
  const glm::mat4 viewProjection = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
  const struct {
    glm::vec3 min, max;
    bool beyond;
    const char* what;
  } cases[] = {
      {{-1, -1, -11}, {1, 1, -9}, true, "ahead"},
      {{-1, -1, -4}, {1, 1, 2}, false, "around the eye"},
      {{-1, -1, -4}, {1, 1, -0.5f}, false, "cut by the near plane"},
      {{20, -1, -11}, {22, 1, -9}, true, "aside, wholly beyond the near plane"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(beyondNearPlane(viewProjection, Bounds{c.min, c.max, false}), c.beyond) << c.what;
  EXPECT_FALSE(beyondNearPlane(viewProjection, Bounds{}));
}

TEST(FaceCulling, TrianglesClearlyTurnedAwayAreLeftOutAndNoOtherOne) {
  const MeshData sphere = unitSphere(24, 16);
  const std::vector<glm::vec4> planes = outwardPlanes(sphere);
  ASSERT_EQ(planes.size(), sphere.indices.size() / 3);
  const glm::vec3 eyes[] = {{0, 0, 5}, {3, -2, 1.5f}, {0, 40, 0}, {-1.2f, 0.3f, -0.9f}, {20, 20, -20}};
  for (const glm::vec3& eye : eyes) {
    // Appended after what the list already holds.
    std::vector<std::uint32_t> corners{7, 8, 9};
    trianglesFacing(planes, sphere.indices, eye, corners);
    ASSERT_EQ(corners.size() % 3, 0u);
    EXPECT_EQ(corners[0], 7u);
    // The triangles kept come whole and in the mesh's order (every triangle of the sphere has
    // its own three corners).
    std::vector<bool> kept(planes.size(), false);
    std::size_t keptCount = 0;
    std::size_t at = 3;
    for (std::size_t t = 0; t < planes.size() && at < corners.size(); ++t)
      if (std::equal(corners.begin() + std::ptrdiff_t(at), corners.begin() + std::ptrdiff_t(at + 3),
                     sphere.indices.begin() + std::ptrdiff_t(t * 3))) {
        kept[t] = true;
        ++keptCount;
        at += 3;
      }
    EXPECT_EQ(at, corners.size()) << "a kept triangle out of order or torn apart";
    for (std::size_t t = 0; t < planes.size(); ++t) {
      // Every triangle the eye lies in front of stays for GL to draw.
      const glm::vec3& a = sphere.positions[sphere.indices[t * 3]];
      const glm::vec3& b = sphere.positions[sphere.indices[t * 3 + 1]];
      const glm::vec3& c = sphere.positions[sphere.indices[t * 3 + 2]];
      const glm::vec3 normal = glm::cross(b - a, c - a);
      const glm::vec3 outward = glm::dot(normal, a + b + c) < 0 ? -normal : normal;
      if (glm::dot(outward, eye - a) > 0) {
        EXPECT_TRUE(kept[t]) << "triangle " << t;
      }
    }
    // From outside, well under two thirds of the sphere can face the eye.
    EXPECT_LT(keptCount, planes.size() * 2 / 3) << eye.x << ", " << eye.y << ", " << eye.z;
  }
}

}  // namespace
}  // namespace nook::render
