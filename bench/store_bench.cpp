// A save of a 50 MB store (one large member beside the small records): how long the window's
// thread is held. `writeInPlace` is the whole write as the thread would wait for it (text,
// write, flush, rename); `saveAsked` is what StoreFile::save costs that thread now, the write
// itself running on the store's writer thread.
#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "shell/store_file.h"

namespace {

// A folder of this run, removed at the end: the stores are 50 MB each.
struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("nook-store-bench-" + std::to_string(::getpid()));
  Folder() { std::filesystem::create_directories(path); }
  ~Folder() { std::filesystem::remove_all(path); }
};

std::filesystem::path folder() {
  static const Folder made;
  return made.path;
}

void fill(nook::StoreFile& store) {
  store.set("filler", std::string(50 << 20, 'x'));
  store.set("nook.save", R"({"version":1,"room":"nook","flags":[],"items":[]})");
}

void writeInPlace(benchmark::State& state) {
  nook::StoreFile store(folder() / "in-place.json");
  fill(store);
  int toggle = 0;
  for (auto _ : state) {
    store.set("nook.settings", std::to_string(++toggle));
    nook::writeFileAtomically(store.path(), nook::storeText(store.values()));
  }
}
BENCHMARK(writeInPlace)->Unit(benchmark::kMillisecond)->Iterations(5);

void saveAsked(benchmark::State& state) {
  nook::StoreFile store(folder() / "background.json");
  fill(store);
  int toggle = 0;
  for (auto _ : state) {
    store.set("nook.settings", std::to_string(++toggle));
    store.save();
  }
  // After the timed loop: the writes still running are not the window's to wait for.
  store.flush();
}
BENCHMARK(saveAsked)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
