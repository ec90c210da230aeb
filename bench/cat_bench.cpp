// The cat's cost per frame: one update of its routines, gait and rig, and building its body
// model for the renderer. Measured over a long seeded life so every routine shows up.
#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "cat/cat.h"
#include "cat/random_source.h"
#include "content/cat_tuning.h"
#include "core/json.h"

namespace {

std::shared_ptr<const nook::CatTuning> shippedTuning() {
  std::ifstream in(NOOK_SOURCE_DIR "/assets/bundle/cat.json");
  return std::make_shared<const nook::CatTuning>(nook::parseCatTuning(nook::Json::parse(in)));
}

void catUpdate(benchmark::State& state) {
  nook::Cat cat(shippedTuning(), std::make_shared<nook::Mulberry32>(7));
  for (auto _ : state) benchmark::DoNotOptimize(cat.update(1.0 / 60));
}
BENCHMARK(catUpdate);

void catModel(benchmark::State& state) {
  nook::Cat cat(shippedTuning(), std::make_shared<nook::Mulberry32>(7));
  for (auto _ : state) {
    cat.update(1.0 / 60);
    benchmark::DoNotOptimize(cat.model());
  }
}
BENCHMARK(catModel);

}  // namespace
