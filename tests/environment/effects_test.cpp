/*
 * Tests the per-frame weather effects: cloud drift, precipitation drops, falling leaves, wind
 * sway, foliage density, the weather recolouring table, and the WeatherEffects object that steps
 * leaves, drops and drift together. Randomness comes from a seeded Mersenne Twister wrapped as a
 * UniformDraw, so drop and leaf counts and positions repeat from run to run. Each test builds its
 * own inputs (ellipsoid clusters, emitters, palettes, time records) and checks exact counts,
 * ranges and colours. The WeatherEffects test shows the order of use: set season, weather and
 * wind, then tick; clear empties everything, and a null season stops leaf fall.
 */
#include <cmath>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "core/colour.h"
#include "core/numbers.h"
#include "environment/cloud_drift.h"
#include "environment/falling_leaves.h"
#include "environment/precipitation.h"
#include "environment/weather_colours.h"
#include "environment/weather_effects.h"
#include "environment/wind_sway.h"

namespace nook {
namespace {

// The engine is held by shared_ptr, so every copy of the returned draw advances one shared
// sequence instead of each copy replaying the seed from its start.
UniformDraw seeded(unsigned seed) {
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

TEST(CloudDrift, WrapsExactlyAtTheNoisePeriod) {
  CloudDrift drift;
  const glm::dvec3 wind{5, 0, -3};
  drift.step(wind, 0.5);
  EXPECT_DOUBLE_EQ(drift.offset(CloudType::cumulus).x, 100);             // 40 x 1 x 0.5 x 5
  EXPECT_DOUBLE_EQ(drift.offset(CloudType::cirrus).x, 50);               // half the drift
  // The z wind of -3 moves cumulus by -60 in y; the offset adds one y period of 256 x 900 to stay
  // non-negative, and uniformOffset carries the same value with its sign flipped.
  EXPECT_DOUBLE_EQ(drift.offset(CloudType::cumulus).y, 256 * 900 - 60);  // made non-negative
  EXPECT_DOUBLE_EQ(drift.uniformOffset(CloudType::cumulus).y, -(256 * 900 - 60));

  // Two thousand steps of a strong diagonal wind run far past one period, so the checks show that
  // every layer's x stays in [0, 256 x scale) and its y stays below 256 x scale / stretch.
  for (int i = 0; i < 2000; ++i) drift.step({400, 0, 400}, 0.05);
  for (CloudType type : {CloudType::cumulus, CloudType::stratus, CloudType::cirrus, CloudType::storm}) {
    const CloudLayer& layer = cloudLayer(type);
    EXPECT_GE(drift.offset(type).x, 0);
    EXPECT_LT(drift.offset(type).x, 256 * layer.scale);
    EXPECT_LT(drift.offset(type).y, 256 * layer.scale / layer.stretch);
  }
  drift.clear();
  EXPECT_EQ(drift.offset(CloudType::storm), glm::dvec2(0));
}

TEST(CloudDrift, CloudTypeNumbers) {
  EXPECT_EQ(cloudTypeOf("cumulus"), CloudType::cumulus);
  // The numbering is pinned: stratus, cirrus and storm are 1, 2 and 3.
  EXPECT_EQ(static_cast<int>(cloudTypeOf("stratus")), 1);
  EXPECT_EQ(static_cast<int>(cloudTypeOf("cirrus")), 2);
  EXPECT_EQ(static_cast<int>(cloudTypeOf("storm")), 3);
}

TEST(Precipitation, CountsFollowKindAndIntensity) {
  Precipitation rain;
  const UniformDraw random = seeded(1);
  rain.step("rain", 0.5, {0, 0, 0}, 0.016, random);
  // Rain at intensity 0.5 keeps half of the full 840 drops; snow at 1 gives 720 and at 0.25 a
  // quarter of that, 180; "none" removes every drop, and each step may switch the kind.
  EXPECT_EQ(rain.drops().size(), 420u);
  rain.step("snow", 1, {0, 0, 0}, 0.016, random);
  EXPECT_EQ(rain.kind(), PrecipitationKind::snow);
  EXPECT_EQ(rain.drops().size(), 720u);
  rain.step("snow", 0.25, {0, 0, 0}, 0.016, random);
  EXPECT_EQ(rain.drops().size(), 180u);
  rain.step("none", 1, {0, 0, 0}, 0.016, random);
  EXPECT_TRUE(rain.drops().empty());
  EXPECT_EQ(precipitationTarget(PrecipitationKind::rain, 1), 840);
}

TEST(Precipitation, DropsStayInTheStreetAndFall) {
  const UniformDraw random = seeded(2);
  // Blown away from the window and toward it: never into the room, whose window glass ends at 101.5.
  for (const glm::dvec3 wind : {glm::dvec3{30, 0, 10}, glm::dvec3{-30, 0, -40}}) {
    Precipitation snow;
    for (int frame = 0; frame < 600; ++frame) {
      snow.step("snow", 1, wind, 0.05, random);
      // ASSERT stops the test at the first drop that leaves the street box in any frame, not only
      // at the end.
      for (const Drop& d : snow.drops()) {
        ASSERT_GE(d.position.x, -250);
        ASSERT_LE(d.position.x, 250);
        ASSERT_LE(d.position.y, 330);
        ASSERT_GE(d.position.z, 104);
        ASSERT_LE(d.position.z, 350);
      }
    }
  }
  // A rain drop with no wind falls straight down.
  Precipitation rain;
  rain.step("rain", 1, {0, 0, 0}, 0, random);
  const Drop before = rain.drops()[0];
  rain.step("rain", 1, {0, 0, 0}, 0.01, random);
  const Drop after = rain.drops()[0];
  // A drop that reached the ground starts again above, so the check runs only when drop 0 kept
  // falling; 2.65 in 0.01 s is a fall speed of 265 per second.
  if (after.position.y > before.position.y) {
    EXPECT_DOUBLE_EQ(after.position.x, before.position.x);
    EXPECT_DOUBLE_EQ(after.position.y, before.position.y + 2.65);
  }
}

TEST(Precipitation, RainLeansWithTheWind) {
  EXPECT_DOUBLE_EQ(rainTilt({0, 0, 0}), 0);
  EXPECT_GT(rainTilt({10, 0, 0}), 0);
  // For a wind of 10 along x the lean is the angle of 2.5 sideways against the same 265 fall
  // speed.
  EXPECT_DOUBLE_EQ(rainTilt({10, 0, 0}), std::atan2(2.5, 265.0));
}

// Every ellipsoid has radii {2, 1, 1}, so the first radius is 2 for each item and the mean first
// radius is 2.
EllipsoidsShape cluster(std::initializer_list<glm::dvec3> centres, bool foliage) {
  EllipsoidsShape shape;
  for (const glm::dvec3& c : centres) shape.items.push_back(Ellipsoid{c, {2, 1, 1}, 0, 0});
  shape.foliage = foliage;
  return shape;
}

TEST(FallingLeaves, EmittersFromFoliageClusters) {
  ObjectDefinition tree;
  tree.id = "tree";
  PartDefinition crown{cluster({{0, 0, 100}, {10, 4, 100}, {-10, 2, 100}}, true), {}, ShadowCast::none};
  crown.face.layers.push_back({FaceLayerKind::color, "treeLeaf"});
  PartDefinition bark{cluster({{0, 30, 100}}, false), {}, ShadowCast::none};
  bark.face.layers.push_back({FaceLayerKind::color, "bark"});
  PartDefinition textured{cluster({{50, 0, 0}}, true), {}, ShadowCast::none};
  textured.face.layers.push_back({FaceLayerKind::texture, "textures/t001.png"});
  tree.parts = {crown, bark, textured};

  const std::vector<ObjectDefinition> objects = {tree};
  const std::vector<LeafEmitter> emitters = foliageEmitters(objects, glm::dmat4(1));
  // Only the two foliage parts give emitters; the bark cluster is not foliage and gives none.
  ASSERT_EQ(emitters.size(), 2u);
  // The centre is the mean of the crown's three centres: ((0 + 10 - 10) / 3, (0 + 4 + 2) / 3,
  // 100).
  EXPECT_EQ(emitters[0].centre, glm::dvec3(0, 2, 100));
  EXPECT_DOUBLE_EQ(emitters[0].radius, 7);  // 0.7 x the farthest horizontal distance
  EXPECT_DOUBLE_EQ(emitters[0].size, 4);    // 2 x mean first radius
  EXPECT_EQ(emitters[0].colour, "treeLeaf");
  // The textured part has a texture layer rather than a colour layer, so its emitter's colour is
  // empty.
  EXPECT_EQ(emitters[1].colour, "");

  glm::dmat4 shifted(1);
  // The last column is the translation, so moving by 5 in x moves the emitter's centre by the same
  // 5.
  shifted[3] = glm::dvec4(5, 0, 0, 1);
  EXPECT_EQ(foliageEmitters(objects, shifted)[0].centre, glm::dvec3(5, 2, 100));
}

TEST(FallingLeaves, CountsFollowTheSeason) {
  std::vector<LeafEmitter> emitters(10, LeafEmitter{{0, 0, 200}, 10, 2, leafDropBelow, "treeLeaf"});
  FallingLeaves leaves(emitters);
  const UniformDraw random = seeded(3);
  // With ten emitters the capacity is 400, and a season falling rate of 0.6 keeps 240 leaves.
  leaves.step(0.6, {2, 0, 0}, 0.016, random);
  EXPECT_EQ(leaves.leaves().size(), 240u);
  // Leaves are handed to emitters in turn, so leaf 13 goes to emitter 13 mod 10 = 3.
  EXPECT_EQ(leaves.leaves()[13].emitter, 3u);  // handed out in turn
  leaves.step(0, {2, 0, 0}, 0.016, random);
  EXPECT_TRUE(leaves.leaves().empty());
  EXPECT_EQ(leafCapacity(10), 400);
  // An empty emitter list still gives a capacity of 1.
  EXPECT_EQ(leafCapacity(0), 1);
}

TEST(FallingLeaves, LeavesFallAndStartAgainBelowTheirDrop) {
  std::vector<LeafEmitter> emitters(1, LeafEmitter{{0, 0, 200}, 10, 2, leafDropBelow, "treeLeaf"});
  FallingLeaves leaves(emitters);
  const UniformDraw random = seeded(4);
  leaves.step(1, {0, 0, 0}, 0, random);
  for (const Leaf& leaf : leaves.leaves()) {
    // A new leaf starts within the emitter's radius of 10 around its centre horizontally and
    // within 5 of its height.
    EXPECT_LE(std::hypot(leaf.position.x, leaf.position.z - 200), 10 + 1e-9);
    EXPECT_LE(std::abs(leaf.position.y), 5 + 1e-9);
  }
  const double y = leaves.leaves()[0].position.y;
  leaves.step(1, {0, 0, 0}, 1, random);
  EXPECT_DOUBLE_EQ(leaves.leaves()[0].position.y, y + 30);  // 30 x size / 2 per second
  for (int i = 0; i < 20; ++i) leaves.step(1, {0, 0, 0}, 1, random);
  // After twenty more seconds of falling, no leaf has dropped past leafDropBelow, so leaves start
  // again instead of falling for ever.
  for (const Leaf& leaf : leaves.leaves()) EXPECT_LE(leaf.dropped, leafDropBelow);
}

TEST(WindSway, UniformsAndSway) {
  const WindUniforms calm = windUniforms({0, 0, 0}, 12);
  EXPECT_EQ(swayOffset({3, 50, -100}, 0.4, 40, 0.012, calm), glm::dvec3(0));
  const WindUniforms u = windUniforms({0, 0, 5}, 1);
  // The wind's z is negated on its way to render axes.
  EXPECT_EQ(u.wind, glm::dvec3(0, 0, -5));  // render axes
  EXPECT_DOUBLE_EQ(u.flutter.x, 7 - tau);   // 7 radians per second, wrapped
  EXPECT_DOUBLE_EQ(u.gust, 1.3);
  // Below the base only the flutter moves a vertex; above it the bend grows with height.
  const glm::dvec3 low = swayOffset({0, 10, 0}, 0, 40, 0.01, u);
  const glm::dvec3 high = swayOffset({0, 90, 0}, 0, 40, 0.01, u);
  // The vertex at height 10 is below the base of 40 and moves only by the flutter; the one at 90
  // bends at least 1 further toward -z, the direction of the flipped wind.
  EXPECT_LT(std::abs(low.z), 5 * 0.06 + 1e-12);
  EXPECT_LT(high.z, low.z - 1);
}

TEST(FoliageDensity, SeedsAtOrBelowTheDensityShow) {
  // The seed comes first and the density second; a seed equal to the density still shows, and
  // density 0 shows only seed 0.
  EXPECT_TRUE(foliageShown(0, 0));
  EXPECT_FALSE(foliageShown(0.3, 0));
  EXPECT_TRUE(foliageShown(0.7, 0.7));
  EXPECT_TRUE(foliageShown(1, 1));
}

Palette streetPalette() {
  Palette palette;
  for (auto [name, hex] :
       {std::pair{"roof", "#0a0e20"}, {"roofEdge", "#1a2244"}, {"asphalt", "#55545a"}, {"pave", "#9a9284"}}) {
    const bool street = std::string_view(name) == "asphalt" || std::string_view(name) == "pave";
    // Only asphalt and pave get the last flag, which separates the street bases from the roof
    // bases.
    palette.bases.push_back(PaletteBase{name, hex, true, street});
  }
  return palette;
}

TEST(WeatherColours, KeyRebuildsOnlyOnVisibleChanges) {
  WeatherState w;
  w.cover = 0.38;
  const WeatherColourKey a = weatherColourKey(w);
  w.cover = 0.42;
  const WeatherColourKey b = weatherColourKey(w);
  w.cover = 0.46;
  // 0.46 x 20 = 9.2 falls into the ninth twentieth, so the key changes; a snow cover of 0.04
  // leaves it as it is.
  const WeatherColourKey c = weatherColourKey(w);
  EXPECT_EQ(a, b);  // 8 twentieths both times
  EXPECT_NE(b, c);
  w.snowCover = 0.04;
  EXPECT_EQ(weatherColourKey(w), c);
  w.precip = "rain";
  EXPECT_TRUE(weatherColourKey(w).wet);
}

TEST(WeatherColours, WetAndSnowyStreet) {
  const Palette palette = streetPalette();
  const TimeRecord night;  // no recolouring, full outdoor light
  WeatherColourKey wet{0, true, 18, "stratus"};
  const OrderedMap<std::string> rain = weatherColours(wet, palette, night);
  // Wet paving takes a fixed colour, wet asphalt is mixed 30% toward a darker one, and the roof is
  // not in the table at all.
  EXPECT_EQ(*findIn(rain, "pave"), "#7a736c");
  EXPECT_EQ(*findIn(rain, "asphalt"), mixHex("#55545a", "#2e2c34", 0.3));
  EXPECT_FALSE(findIn(rain, "roof"));

  WeatherColourKey snowyRain{0.7, true, 18, "stratus"};
  const OrderedMap<std::string> snow = weatherColours(snowyRain, palette, night);
  EXPECT_EQ(*findIn(snow, "pave"), mixHex("#9a9284", "#f6f8ff", 0.7));  // snow wins over wet
  EXPECT_EQ(*findIn(snow, "roofEdge"), mixHex("#1a2244", "#f6f8ff", 0.7));
  // With snow, all four bases are mixed 70% toward the snow colour, wet or not.
  EXPECT_EQ(snow.size(), 4u);

  // A dry key with no snow gives an empty table, so nothing is recoloured.
  EXPECT_TRUE(weatherColours(WeatherColourKey{0, false, 0, "cumulus"}, palette, night).empty());
  EXPECT_TRUE(weatherColours(snowyRain, Palette{}, night).empty());  // missing bases are skipped
}

// The day's stages give the roofs their own tone; snow still settles on them, lit like the day.
TEST(WeatherColours, SnowSettlesOnTheRoofsAtEveryTimeOfDay) {
  const Palette palette = streetPalette();
  const WeatherColourKey snowy{1, false, 18, "stratus"};
  TimeRecord day;
  day.colors = {{"roof", "#5a6478"}};
  TimeRecord night;
  night.outdoor = {0.22, 0.25, 0.4};
  // With full snow the day's own roof tone is replaced outright; at half snow it is mixed halfway
  // from that tone.
  EXPECT_EQ(*findIn(weatherColours(snowy, palette, day), "roof"), "#f6f8ff");
  EXPECT_EQ(*findIn(weatherColours(WeatherColourKey{0.5, false, 18, "stratus"}, palette, day), "roof"),
            mixHex("#5a6478", "#f6f8ff", 0.5));
  // By night the snow is as dim as the night's light; the pavement is lit when the table is built.
  EXPECT_EQ(*findIn(weatherColours(snowy, palette, night), "roof"), "#363e66");
  EXPECT_EQ(*findIn(weatherColours(snowy, palette, night), "pave"), "#f6f8ff");
}

}  // namespace
}  // namespace nook

namespace nook {
namespace {

TEST(WeatherEffects, TickFollowsSeasonAndWeatherAndPauseClearsAll) {
  // Ten emitters with autumn's falling rate of 0.6 give the same 240 leaves as the FallingLeaves
  // test, and rain at 0.5 the same 420 drops.
  WeatherEffects effects(std::vector<LeafEmitter>(10, LeafEmitter{{0, 0, 200}, 10, 2, leafDropBelow, "treeLeaf"}));
  SeasonDefinition autumn;
  autumn.name = "autumn";
  autumn.falling = 0.6;
  autumn.density = 0.7;
  effects.setSeason(&autumn);
  WeatherState rain;
  rain.precip = "rain";
  rain.intensity = 0.5;
  effects.setWeather(rain);
  effects.setWind({3, 0, 0});
  const UniformDraw random = seeded(5);
  effects.tick(0.016, random);
  EXPECT_EQ(effects.leaves().leaves().size(), 240u);
  EXPECT_EQ(effects.precipitation().drops().size(), 420u);
  // A wind of 3 along x moves the cumulus layer in +x, and density takes the season's 0.7.
  EXPECT_GT(effects.drift().offset(CloudType::cumulus).x, 0);
  EXPECT_DOUBLE_EQ(effects.density(), 0.7);

  effects.clear();
  EXPECT_TRUE(effects.leaves().leaves().empty());
  EXPECT_TRUE(effects.precipitation().drops().empty());
  EXPECT_EQ(effects.drift().offset(CloudType::cumulus), glm::dvec2(0));

  effects.setSeason(nullptr);
  // Without a season the density is 1.
  EXPECT_DOUBLE_EQ(effects.density(), 1);
  effects.tick(0.016, random);
  EXPECT_TRUE(effects.leaves().leaves().empty());  // no season: no leaf fall
}

}  // namespace
}  // namespace nook
