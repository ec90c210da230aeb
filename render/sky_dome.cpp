/*
 * Builds a unit sphere mesh once and draws it as the sky, its look set wholly by uniforms each
 * frame. unitSphere lays out rows of vertices from the top pole down and stitches each grid cell
 * into two triangles. The constructor links the sky program, binds a uniform cache to it and
 * uploads the sphere. draw puts the program in use, sends camera, paint indices and sky state,
 * draws the sphere and unbinds its vertex array.
 */
#include "render/sky_dome.h"

#include <cmath>

#include "core/numbers.h"
#include "render/shader_sources.h"

namespace nook::render {

// Row 0 has theta 0, so y = 1 (the top pole), and row `high` has y = -1; each pole row holds
// around+1 vertices at one point, each with its own u. With 48 by 24 that is 49 * 25 = 1225
// vertices and 48 * 24 * 2 = 2304 triangles.
MeshData unitSphere(int around, int high) {
  MeshData mesh;
  for (int row = 0; row <= high; ++row) {
    const double theta = pi * row / high;
    for (int column = 0; column <= around; ++column) {
      const double phi = tau * column / around;
      const glm::vec3 p(float(std::sin(theta) * std::cos(phi)), float(std::cos(theta)),
                        float(std::sin(theta) * std::sin(phi)));
      mesh.positions.push_back(p);
      mesh.normals.push_back(p);
      mesh.uvs.emplace_back(float(column) / float(around), float(row) / float(high));
    }
  }
  // Rows are around+1 wide because the last column repeats the first at phi = tau with u = 1, so
  // the texture seam closes; with around 48, at(1, 0) is 49.
  const auto at = [around](int row, int column) { return std::uint32_t(row * (around + 1) + column); };
  for (int row = 0; row < high; ++row) {
    for (int column = 0; column < around; ++column) {
      // Both triangles of a cell share one winding; in the rows touching a pole one of them has
      // zero area.
      mesh.indices.insert(mesh.indices.end(), {at(row, column), at(row + 1, column), at(row, column + 1),
                                               at(row, column + 1), at(row + 1, column), at(row + 1, column + 1)});
    }
  }
  return mesh;
}

SkyDome::SkyDome()
    : program_(linkProgram({shaders::sky_vert}, {shaders::sky_frag})),
      uniforms_(program_.id()),
      sphere_(uploadMesh(unitSphere(skySegmentsAround, skySegmentsHigh))) {}

void SkyDome::draw(const glm::mat4& viewProjection, const glm::vec3& cameraPosition, const SkyUniforms& sky) {
  glUseProgram(program_.id());
  UniformCache& u = uniforms_;
  u.set("uViewProjection", viewProjection);
  u.set("uCameraPosition", cameraPosition);
  const SkyPaints& p = sky.paints;
  // The shader receives paint indices as index / 255, so index 51 arrives as 0.2.
  const auto index = [](int i) { return float(i) / 255.0f; };
  u.set("uTop", index(p.top));
  u.set("uHigh", index(p.high));
  u.set("uMid", index(p.mid));
  u.set("uHaze", index(p.haze));
  u.set("uLow", index(p.low));
  u.set("uSun", index(p.sun));
  u.set("uMoon", index(p.moon));
  u.set("uStar", index(p.star));
  u.set("uCloud", index(p.cloud));
  u.set("uCloudShade", index(p.cloudShade));
  u.set("uCloudDark", index(p.cloudDark));
  u.set("uSunDir", glm::vec3(sky.sunDir));
  u.set("uMoonDir", glm::vec3(sky.moonDir));
  u.set("uMoonLit", float(sky.moonLit));
  u.set("uStars", sky.stars ? 1.0f : 0.0f);
  u.set("uCover", float(sky.cover));
  u.set("uCloudType", static_cast<int>(sky.cloudType));
  u.set("uCloudOffset", glm::vec2(sky.cloudOffset));
  sphere_.draw();
  glBindVertexArray(0);
}

}  // namespace nook::render
