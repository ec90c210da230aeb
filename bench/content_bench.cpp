// How long loading a bundle takes: reading, checking every SHA-256, parsing and validating the
// JSON files and decoding every texture. The built-in bundle comes from the baked asset root;
// the larger case repeats its textures under new paths until it has as many as the full
// shipped bundle (139), the size the load has to stay fast for.
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "content/bundle_loader.h"
#include "content/bundle_manifest.h"
#include "content/json_check.h"

namespace {

const std::string bundleDir = NOOK_BINARY_DIR "/asset-root/bundle/";

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

nook::BundleFiles builtInFiles() {
  return {nullptr, [](std::string_view path) -> std::optional<std::string> {
            constexpr std::string_view prefix = "/bundle/";
            if (!path.starts_with(prefix)) return std::nullopt;
            return readFile(bundleDir + std::string(path.substr(prefix.size())));
          }};
}

nook::BundleManifest builtInManifest() {
  const std::optional<std::string> text = readFile(bundleDir + "manifest.json");
  if (!text) throw std::runtime_error("bake the bundle first (target nook_asset_root)");
  return nook::parseBundleManifest(nook::parseJsonText(*text, "manifest.json"), "manifest.json");
}

void loadBuiltIn(benchmark::State& state) {
  const nook::BundleManifest manifest = builtInManifest();
  const nook::BundleFiles files = builtInFiles();
  for (auto _ : state) benchmark::DoNotOptimize(nook::load(manifest, files));
}
BENCHMARK(loadBuiltIn)->Unit(benchmark::kMillisecond)->UseRealTime();

void loadShippedSize(benchmark::State& state) {
  nook::BundleManifest manifest = builtInManifest();
  std::vector<nook::BundleFile> textures;
  for (const nook::BundleFile& f : manifest.files)
    if (f.kind == "texture") textures.push_back(f);
  int copies = 0;
  for (std::size_t i = 0; textures.size() + copies < 139; ++i, ++copies) {
    nook::BundleFile copy = textures[i % textures.size()];
    copy.path = "textures/copy-" + std::to_string(copies) + ".png";
    manifest.files.push_back(copy);
  }
  const nook::BundleFiles files = builtInFiles();
  for (auto _ : state) benchmark::DoNotOptimize(nook::load(manifest, files));
}
BENCHMARK(loadShippedSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
