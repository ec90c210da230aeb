// Per-frame cost of the environment: the update that resolves sky, season, weather and wind,
// and one step of a full rain with autumn leaves falling.
#include <random>

#include <benchmark/benchmark.h>

#include "environment/environment.h"
#include "environment/falling_leaves.h"
#include "environment/precipitation.h"

namespace nook {
namespace {

// Builds a small world by hand: two seasons, twelve-value climate tables and seven weather presets
// left at their defaults.
WorldDefinition benchWorld() {
  WorldDefinition world;
  SeasonDefinition autumn;
  autumn.from = "10-10";
  autumn.name = "autumn";
  SeasonDefinition winter;
  winter.from = "11-28";
  winter.name = "winter";
  world.seasons = {autumn, winter};
  world.climate.temperature = {-1, 0.5, 4.5, 8.5, 13, 16, 18, 17.5, 14, 9, 4, 0.5};
  world.climate.wet = {0.45, 0.42, 0.45, 0.48, 0.5, 0.45, 0.42, 0.42, 0.52, 0.6, 0.62, 0.5};
  world.climate.wind = {3.5, 3.5, 4.3, 4.2, 3.6, 2.6, 2.4, 2.4, 2.6, 3, 3.3, 3.5};
  // Only the names differ between these presets; the initial weather below names one of them.
  for (const char* name : {"clear", "cloudy", "windy", "rainy", "stormy", "snowy", "foggy"}) {
    world.weather.presets.emplace_back(name, WeatherPreset{});
  }
  world.weather.initial = "clear";
  world.location = Location{"Munich", 48.137, 11.575};
  return world;
}

void environmentUpdate(benchmark::State& state) {
  const WorldDefinition world = benchWorld();
  Environment environment(&world, 180, EnvSnapshot{});
  double real = 1728000000000;  // October 2024
  // The clock starts at a fixed epoch millisecond value, so every run begins at the same moment.
  environment.start(real);
  for (auto _ : state) {
    // Each iteration advances real time by 16.7 ms, about one frame at 60 per second.
    real += 16.7;
    benchmark::DoNotOptimize(environment.update(real));
  }
}
BENCHMARK(environmentUpdate);

void rainAndLeavesStep(benchmark::State& state) {
  // A fixed seed keeps the drawn drops and leaves the same on every run.
  std::mt19937 engine(7);
  std::uniform_real_distribution<double> uniform(0, 1);
  const UniformDraw random = [&] { return uniform(engine); };
  Precipitation rain;
  // Ten identical emitters share one position and the same settings.
  FallingLeaves leaves(std::vector<LeafEmitter>(10, LeafEmitter{{0, 0, 200}, 10, 2, leafDropBelow, "treeLeaf"}));
  const glm::dvec3 wind{4, 0, 1};
  for (auto _ : state) {
    rain.step("rain", 1, wind, 1 / 60.0, random);
    leaves.step(0.6, wind, 1 / 60.0, random);  // 240 leaves
    // DoNotOptimize on both buffers keeps the rain and leaf steps counted as work.
    benchmark::DoNotOptimize(rain.drops().data());
    benchmark::DoNotOptimize(leaves.leaves().data());
  }
}
BENCHMARK(rainAndLeavesStep);

}  // namespace
}  // namespace nook
