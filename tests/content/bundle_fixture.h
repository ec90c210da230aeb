// A small valid bundle held in memory, and the built-in asset lookup that serves it, for the
// loader, cache, update and start tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/bundle_loader.h"
#include "content/bundle_manifest.h"

namespace nook::testing {

// An RGBA8 PNG of the given pixels (4 bytes each), optionally with a gAMA chunk.
std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba, bool withGamma = false);

struct BundleFixture {
  std::map<std::string, std::string> files;  // path -> bytes; game.json is the entry
  std::string version = "1.0.2";
  std::string createdAt = "1970-01-01T00:00:00.000Z";

  BundleFixture();  // game, palette, one room, an en-US locale and one texture
  BundleManifest manifest() const;
  // Serves "/bundle/manifest.json" and "/bundle/<sha256>" for every file.
  AssetReader assets() const;
};

// Small JSON documents of each format, valid as they stand.
std::string paletteJson();
std::string roomJson();
std::string gameJson();

}  // namespace nook::testing
