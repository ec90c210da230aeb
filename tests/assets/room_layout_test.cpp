// The room's geometry agrees with the cat's walkable model and the room's
// records: every place and link end stands on a real surface at its height with
// room above it for the cat, and the shade box fills the space under the bed.
#include <algorithm>
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "baked_assets.h"
#include "content/geometry.h"
#include "content/room_definition.h"

namespace nook::test {
namespace {

struct Hit {
  double y;  // content axes, y down
  std::string id;
};

// Every part of the room built into triangles once, in content axes.
struct RoomMeshes {
  struct Triangle {
    glm::dvec3 a, b, c;
    std::size_t object;
  };
  std::vector<Triangle> triangles;
  std::vector<std::string> ids;

  RoomMeshes() {
    const RoomDefinition room = parseRoomDefinition(bakedJson("rooms/nook.json"), "rooms/nook.json");
    for (const ObjectDefinition& object : room.objects) {
      if (object.id == "tree") continue;  // outside the window
      ids.push_back(object.id);
      for (const PartDefinition& part : object.parts) {
        const MeshData mesh = buildPartMesh(part.shape);
        for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
          const auto v = mesh.triangle(t);
          const auto content = [&](std::uint32_t i) {
            const glm::vec3 p = mesh.positions[i];
            return glm::dvec3(p.x, -p.y, -p.z);
          };
          triangles.push_back({content(v[0]), content(v[1]), content(v[2]), ids.size() - 1});
        }
      }
    }
  }

  // Every surface a vertical line through (x, z) crosses, from the top down.
  std::vector<Hit> column(double x, double z) const {
    std::vector<Hit> hits;
    for (const Triangle& t : triangles) {
      const double d = (t.b.x - t.a.x) * (t.c.z - t.a.z) - (t.c.x - t.a.x) * (t.b.z - t.a.z);
      if (std::abs(d) < 1e-12) continue;
      const double u = ((x - t.a.x) * (t.c.z - t.a.z) - (t.c.x - t.a.x) * (z - t.a.z)) / d;
      const double v = ((t.b.x - t.a.x) * (z - t.a.z) - (x - t.a.x) * (t.b.z - t.a.z)) / d;
      if (u < 0 || v < 0 || u + v > 1) continue;
      hits.push_back({t.a.y + u * (t.b.y - t.a.y) + v * (t.c.y - t.a.y), ids[t.object]});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.y < b.y; });
    return hits;
  }
};

const RoomMeshes& meshes() {
  static const RoomMeshes built;
  return built;
}

const Json& places() {
  static const Json block = bakedJson("cat.json").at("places");
  return block;
}

// The height the cat's body rests at on a surface, by the cat's own model.
double modelHeight(const std::string& surface, double x, double z) {
  if (surface != "floor") return places().at("SURFACE_Y").at(surface).get<double>();
  const Json& bed = places().at("CATBED");
  const Json& rug = places().at("RUG");
  const double d = std::hypot(x - bed.at("x").get<double>(), z - bed.at("z").get<double>());
  if (d < bed.at("outer").get<double>()) return bed.at("cushion");
  if (x >= rug.at("x0").get<double>() && x <= rug.at("x1").get<double>() && z >= rug.at("z0").get<double>() &&
      z <= rug.at("z1").get<double>())
    return rug.at("y");
  return places().at("FLOOR").at("y");
}

bool nearRugEdge(double x, double z) {
  const Json& rug = places().at("RUG");
  const auto near = [](double a, double b) { return std::abs(a - b) < 0.6; };
  return near(x, rug.at("x0")) || near(x, rug.at("x1")) || near(z, rug.at("z0")) || near(z, rug.at("z1"));
}

// The cat standing at (x, z) on `surface`: the first surface below its body is at
// the model's height, and nothing occupies the 5 units above it.
void expectStandsOn(const std::string& what, const std::string& surface, double x, double z) {
  for (const auto& [dx, dz] : {std::pair{0.0, 0.0}, {1.2, 0.0}, {-1.2, 0.0}, {0.0, 1.2}, {0.0, -1.2}}) {
    const double height = modelHeight(surface, x + dx, z + dz);
    const std::vector<Hit> hits = meshes().column(x + dx, z + dz);
    std::optional<Hit> ground;
    for (const Hit& hit : hits)
      if (hit.y >= height - 0.3) {
        ground = hit;
        break;
      }
    ASSERT_TRUE(ground.has_value()) << what << ": nothing to stand on";
    const bool edge = surface == "floor" && nearRugEdge(x + dx, z + dz);
    if (!edge) {
      EXPECT_NEAR(ground->y, height, 0.15)
          << what << " at (" << x + dx << ", " << z + dz << ") stands on " << ground->id;
    }
    for (const Hit& hit : hits) {
      if (hit.y < height - 0.3 && hit.y > height - 5) {
        ADD_FAILURE() << what << " at (" << x + dx << ", " << z + dz << ") runs into " << hit.id << " at y " << hit.y;
      }
    }
  }
}

TEST(RoomLayout, EveryCatPlaceStandsOnItsSurface) {
  for (const auto& [name, place] : places().at("PLACES").items()) {
    SCOPED_TRACE(name);
    const Json& pos = place.at("pos");
    const std::string surface = place.at("surface");
    // A few floor places on the rug keep the bare floor's y; the cat's ground spring
    // settles them onto the rug, so either height is right for them.
    const double y = pos[1];
    const bool floorHeight = surface == "floor" && y == places().at("FLOOR").at("y").get<double>();
    if (!floorHeight) {
      EXPECT_EQ(y, modelHeight(surface, pos[0], pos[2])) << "its height disagrees with the model";
    }
    expectStandsOn(name, surface, pos[0], pos[2]);
  }
}

TEST(RoomLayout, EveryLinkStartsAndEndsOnItsSurfaces) {
  for (const Json& link : places().at("LINKS")) {
    const std::string name = link.at("from").get<std::string>() + "->" + link.at("to").get<std::string>();
    SCOPED_TRACE(name);
    expectStandsOn(name + " start", link.at("from"), link.at("start")[0], link.at("start")[2]);
    expectStandsOn(name + " end", link.at("to"), link.at("end")[0], link.at("end")[2]);
  }
}

TEST(RoomLayout, SurfacesSitAtTheirNamedHeights) {
  struct Probe {
    const char* what;
    double x, z, y;
  };
  // Desk top, sill, bed, rug and basket cushion, each probed away from the places.
  for (const Probe& p : {Probe{"desk", -12, 90, 22}, Probe{"sill", 0, 97, 16}, Probe{"bed", 50, 66, 23},
                         Probe{"rug", 10, 66, 43.4}, Probe{"cushion", -40, 72, 42.5}, Probe{"floor", 0, 0, 44}}) {
    const std::vector<Hit> hits = meshes().column(p.x, p.z);
    ASSERT_FALSE(hits.empty()) << p.what;
    const auto below = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.y > -40; });
    ASSERT_NE(below, hits.end()) << p.what;
    EXPECT_NEAR(below->y, p.y, 0.15) << p.what << " is " << below->id;
  }
}

TEST(RoomLayout, ShadeFillsTheSpaceUnderTheBed) {
  const Json shade = bakedJson("rooms/nook.json").at("shade");
  const double x0 = shade.at("min")[0], x1 = shade.at("max")[0];
  const double z0 = shade.at("min")[2], z1 = shade.at("max")[2];
  const double top = shade.at("min")[1];
  for (double x : {x0 + 4, (x0 + x1) / 2, x1 - 4})
    for (double z : {z0 + 4, (z0 + z1) / 2, z1 - 4}) {
      const std::vector<Hit> hits = meshes().column(x, z);
      // Going up from the floor, the first thing met is the bed's underside at the shade's top.
      const auto under = std::find_if(hits.rbegin(), hits.rend(), [](const Hit& h) { return h.y < 43.9; });
      ASSERT_NE(under, hits.rend());
      EXPECT_EQ(under->id, "bed") << x << ", " << z;
      EXPECT_NEAR(under->y, top, 0.2) << x << ", " << z;
    }
  EXPECT_GE(shade.at("max")[1].get<double>(), 44.0);
  // The low ceiling of the cat's model is the same box.
  const Json& ceiling = places().at("CEILINGS")[0];
  EXPECT_EQ(ceiling.at("y").get<double>(), top);
  EXPECT_EQ(ceiling.at("x0").get<double>(), x0);
  EXPECT_EQ(ceiling.at("z1").get<double>(), z1);
}

}  // namespace
}  // namespace nook::test
