/*
 * Builds triangle meshes for the part shapes in content axes, converting every vertex to render
 * axes as it is pushed, and provides the room and pivot matrices. buildPartMesh dispatches to the
 * quad, tube, disc, rounded-box and ellipsoid builders. Quads, tubes and discs push three vertices
 * per triangle with no indices, while rounded boxes and ellipsoid clusters share grid vertices
 * through indices; MeshData::triangle reads either form.
 */
#include "content/geometry.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "core/axes.h"
#include "core/numbers.h"

namespace nook {

namespace {

// One vertex in content axes on its way into a mesh.
void pushVertex(MeshData& mesh, const glm::dvec3& position, const glm::dvec3& normal, const glm::dvec2& uv) {
  mesh.positions.emplace_back(contentToRender(position));
  mesh.normals.emplace_back(contentToRender(normal));
  mesh.uvs.emplace_back(uv);
}

// A zero vector stays zero instead of dividing into NaN.
glm::dvec3 normalisedOrZero(const glm::dvec3& v) {
  const double length = glm::length(v);
  return length > 0 ? v / length : glm::dvec3(0);
}

double signOf(double x) { return x < 0 ? -1.0 : 1.0; }

}  // namespace

// Without indices, triangle t is vertices 3t to 3t+2; for example, t = 2 gives 6, 7 and 8.
std::array<std::uint32_t, 3> MeshData::triangle(std::size_t t) const {
  if (indices.empty()) return {std::uint32_t(3 * t), std::uint32_t(3 * t + 1), std::uint32_t(3 * t + 2)};
  return {indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
}

MeshData buildQuad(const QuadShape& quad) {
  MeshData mesh;
  const glm::dvec3 normal = normalisedOrZero(glm::cross(quad.u, quad.v));
  struct Rect {
    double a0, b0, a1, b1;
  };
  std::vector<Rect> rects;
  if (quad.holes.empty()) {
    rects.push_back({0, 0, 1, 1});
  } else {
    // Only the first hole is cut. h holds its corners as (a0, b0, a1, b1) in quad coordinates, and
    // the four rects are the strips below, above, left and right of it; a hole of (0.25, 0.25,
    // 0.75, 0.75) leaves a frame a quarter wide.
    const glm::dvec4& h = quad.holes.front();
    rects = {{0, 0, 1, h.y}, {0, h.w, 1, 1}, {0, h.y, h.x, h.w}, {h.z, h.y, 1, h.w}};
  }
  const auto corner = [&](double a, double b) {
    pushVertex(mesh, quad.origin + a * quad.u + b * quad.v, normal, {a, b});
  };
  for (const Rect& r : rects) {
    // Empty strips, such as one from a hole touching an edge, are skipped; the negated test also
    // skips NaN spans.
    if (!(r.a1 - r.a0 > 0) || !(r.b1 - r.b0 > 0)) continue;
    // Two triangles per rect, with uv equal to the quad coordinates.
    corner(r.a0, r.b0);
    corner(r.a1, r.b0);
    corner(r.a1, r.b1);
    corner(r.a0, r.b0);
    corner(r.a1, r.b1);
    corner(r.a0, r.b1);
  }
  return mesh;
}

MeshData buildTube(const TubeShape& tube) {
  MeshData mesh;
  const double s = tube.inward ? -1.0 : 1.0;
  const auto vertex = [&](int k, bool top) {
    // k runs to tubeSegments, where theta is tau, so the last segment closes on the first point
    // with u reaching 1.
    const double theta = double(k) / tubeSegments * tau;
    const double radius = top ? tube.radius : tube.bottomRadius;
    const glm::dvec3 position(tube.center.x + std::cos(theta) * radius, top ? tube.top : tube.bottom,
                              tube.center.y + std::sin(theta) * radius);
    // top uses radius and bottom uses bottomRadius, so unequal radii make a cone frustum; v is 0
    // at the top and 1 at the bottom.
    pushVertex(mesh, position, {s * std::cos(theta), 0, s * std::sin(theta)}, {double(k) / tubeSegments, top ? 0 : 1});
  };
  for (int k = 0; k < tubeSegments; ++k) {
    vertex(k, true);
    vertex(k + 1, true);
    vertex(k + 1, false);
    vertex(k, true);
    vertex(k + 1, false);
    vertex(k, false);
  }
  return mesh;
}

MeshData buildDisc(const DiscShape& disc) {
  MeshData mesh;
  // uv maps the square around the outer circle onto 0..1.
  const double span = 2 * disc.outer;
  const auto vertex = [&](int k, double rho) {
    const double theta = double(k) / tubeSegments * tau;
    const glm::dvec3 p(disc.center.x + std::cos(theta) * rho, disc.y, disc.center.y + std::sin(theta) * rho);
    pushVertex(mesh, p, {0, -1, 0},
               {(p.x - disc.center.x + disc.outer) / span, (p.z - disc.center.y + disc.outer) / span});
  };
  for (int k = 0; k < tubeSegments; ++k) {
    vertex(k, disc.inner);
    vertex(k + 1, disc.inner);
    vertex(k + 1, disc.outer);
    vertex(k, disc.inner);
    vertex(k + 1, disc.outer);
    vertex(k, disc.outer);
  }
  return mesh;
}

MeshData buildRounded(const RoundedShape& box) {
  MeshData mesh;
  const glm::dvec3 size = box.size;
  // Clamped to half the smallest side: radius 1 on a 1 by 2 by 3 box gives 0.5.
  const double r = std::min({box.radius, size.x / 2, size.y / 2, size.z / 2});
  // Half-size minus r: the offsets of the corner sphere centres.
  const glm::dvec3 inner = size / 2.0 - r;
  constexpr int cells = 2 * roundSegments + 1;
  // With cells odd no grid line falls on 0, and pulling each coordinate half a cell toward 0 puts
  // the two lines beside the face centre at q = 0. For cells = 5, shift is 0.1 and the grid -0.5,
  // -0.3, -0.1, 0.1, 0.3, 0.5 becomes -0.4, -0.2, 0, 0, 0.2, 0.4, so the middle cell is flat and
  // the outer cells bend round the corners.
  constexpr double shift = 0.5 / cells;
  // Each face has (cells + 1)² vertices and cells² cells of two triangles.
  mesh.positions.reserve(6 * (cells + 1) * (cells + 1));
  mesh.normals.reserve(mesh.positions.capacity());
  mesh.uvs.reserve(mesh.positions.capacity());
  mesh.indices.reserve(6 * cells * cells * 6);
  const double cr = std::cos(box.roll), sr = std::sin(box.roll);
  const double cy = std::cos(box.yaw), sy = std::sin(box.yaw);
  const auto place = [&](glm::dvec3 v) {
    v = {v.x * cr - v.y * sr, v.x * sr + v.y * cr, v.z};
    return glm::dvec3(v.x * cy - v.z * sy, v.y, v.x * sy + v.z * cy);
  };
  // The six faces of the unit cube: the axis the face is normal to and its side.
  for (int axis = 0; axis < 3; ++axis) {
    for (const double side : {-0.5, 0.5}) {
      const int ua = (axis + 1) % 3;
      const int va = (axis + 2) % 3;
      const auto vertex = [&](int i, int j) {
        glm::dvec3 p(0);
        p[axis] = side;
        p[ua] = -0.5 + double(i) / cells;
        p[va] = -0.5 + double(j) / cells;
        glm::dvec3 q;
        for (int c = 0; c < 3; ++c) q[c] = p[c] - signOf(p[c]) * shift;
        const glm::dvec3 n = glm::normalize(q);
        glm::dvec3 position;
        // signOf picks the corner sphere on the grid point's side, and stepping r along the normal
        // puts the point on that sphere's surface.
        for (int c = 0; c < 3; ++c) position[c] = signOf(p[c]) * inner[c] + r * n[c];
        pushVertex(mesh, place(position) + box.center, place(n), {double(i) / cells, double(j) / cells});
      };
      // Each grid point once, the cells' two triangles indexing their corners: the driver keeps
      // and shades a fifth of the vertices the same triangles would take one by one.
      const auto first = std::uint32_t(mesh.positions.size());
      for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) vertex(i, j);
      // Row-major within the face's grid, offset by the vertices of earlier faces.
      const auto at = [first](int i, int j) { return first + std::uint32_t(i * (cells + 1) + j); };
      for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
          mesh.indices.insert(mesh.indices.end(),
                              {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
      }
    }
  }
  return mesh;
}

double ellipsoidSeed(std::size_t item) {
  // A fixed pseudo-random value per index in [0, 1): the same item index always gets the same
  // seed.
  const double v = std::sin(double(item + 1) * 12.9898) * 43758.5453;
  return std::abs(std::fmod(v, 1.0));
}

MeshData buildEllipsoids(const EllipsoidsShape& cluster) {
  MeshData mesh;
  constexpr int around = leafSegmentsAround;
  constexpr int rows = leafSegmentsPoleToPole;
  constexpr int perItem = (rows + 1) * (around + 1);
  for (std::size_t i = 0; i < cluster.items.size(); ++i) {
    const Ellipsoid& item = cluster.items[i];
    const float seed = float(ellipsoidSeed(i));
    const double ct = std::cos(item.tilt), st = std::sin(item.tilt);
    const double cy = std::cos(item.yaw), sy = std::sin(item.yaw);
    const auto turn = [&](glm::dvec3 v) {
      v = {v.x * ct + v.y * st, -v.x * st + v.y * ct, v.z};
      return glm::dvec3(v.x * cy - v.z * sy, v.y, v.x * sy + v.z * cy);
    };
    const auto base = std::uint32_t(mesh.positions.size());
    for (int j = 0; j <= rows; ++j) {
      for (int k = 0; k <= around; ++k) {
        const double phi = double(j) / rows * pi;
        const double lambda = double(k) / around * tau;
        // j = 0 is the render-axes pole at +y and j = rows is the opposite pole; each row repeats
        // its first point at k = around to close the seam.
        const glm::dvec3 unit =
            renderToContent({-std::cos(lambda) * std::sin(phi), std::cos(phi), std::sin(lambda) * std::sin(phi)});
        const glm::dvec3 position = turn(unit * item.radii) + item.center;
        // Dividing by the radii before normalising gives the ellipsoid's true normal rather than
        // the sphere's.
        const glm::dvec3 normal = turn(normalisedOrZero(unit / item.radii));
        pushVertex(mesh, position, normal, {double(k) / around, double(j) / rows});
        mesh.seeds.push_back(seed);
      }
    }
    const auto at = [&](int j, int k) { return base + std::uint32_t(j * (around + 1) + k); };
    for (int j = 0; j < rows; ++j) {
      for (int k = 0; k < around; ++k) {
        const std::uint32_t a = at(j, k + 1), b = at(j, k), c = at(j + 1, k), d = at(j + 1, k + 1);
        // The first and last rows are single points, so the triangle that would touch a pole twice
        // is dropped: at j = 0 a and b coincide, and at the last row c and d do.
        if (j != 0) mesh.indices.insert(mesh.indices.end(), {a, b, d});
        if (j != rows - 1) mesh.indices.insert(mesh.indices.end(), {b, c, d});
      }
    }
    // Pins the segment counts to 54 vertices per ellipsoid.
    static_assert(perItem == 54);
  }
  return mesh;
}

MeshData buildPartMesh(const PartShape& shape) {
  return std::visit(
      [](const auto& s) -> MeshData {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, QuadShape>)
          return buildQuad(s);
        else if constexpr (std::is_same_v<S, TubeShape>)
          return buildTube(s);
        else if constexpr (std::is_same_v<S, DiscShape>)
          return buildDisc(s);
        else if constexpr (std::is_same_v<S, RoundedShape>)
          return buildRounded(s);
        else
          return buildEllipsoids(s);
      },
      shape);
}

glm::dmat4 worldToRoom(double facing, const glm::dvec3& origin) {
  const double f = radians(facing);
  const double c = std::cos(f), s = std::sin(f);
  // Moves origin to zero, then turns by radians(facing); at facing 0 a point maps to (ox - x, y -
  // oy, oz - z).
  glm::dmat4 m(0.0);  // column-major: m[column][row]
  m[0][0] = -c;
  m[2][0] = s;
  m[3][0] = origin.x * c - origin.z * s;
  m[1][1] = 1;
  m[3][1] = -origin.y;
  m[0][2] = -s;
  m[2][2] = -c;
  m[3][2] = origin.x * s + origin.z * c;
  m[3][3] = 1;
  return m;
}

glm::dmat4 contentTransformToRender(const glm::dmat4& contentTransform) {
  // The axes change is a half turn about x, its own inverse.
  const glm::dmat4 flip = glm::scale(glm::dmat4(1.0), glm::dvec3(1, -1, -1));
  // Flipping before and after re-expresses a content-axes transform in render axes.
  return flip * contentTransform * flip;
}

glm::dmat4 turnAbout(const glm::dvec3& pivot, const glm::dvec3& axis, double angle) {
  const glm::dmat4 toPivot = glm::translate(glm::dmat4(1.0), pivot);
  const glm::dmat4 rotation = glm::rotate(glm::dmat4(1.0), angle, glm::normalize(axis));
  // Moves the pivot to the origin, rotates about the normalised axis, and moves back.
  return toPivot * rotation * glm::translate(glm::dmat4(1.0), -pivot);
}

}  // namespace nook
