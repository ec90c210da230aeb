// Everything the content start and the update check work with: the cache and the built-in
// assets (through BundleFiles), the content server's API base and
// a clock. Built once by the runtime and shared by value.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "content/bundle_loader.h"
#include "content/content_cache.h"

namespace nook {

struct ContentSources {
  BundleFiles files;    // cache (may be null) and the built-in asset lookup
  std::string apiBase;  // "<origin>/api"; empty: no update checks
  MillisecondClock now = steadyMilliseconds();
};

// The built-in manifest ("/bundle/manifest.json"); none when absent or not valid.
std::optional<BundleManifest> readBuiltInManifest(const ContentSources& sources);

// The SHA-256 of every file on this device: the cache's files (none on failure) and the
// files of the built-in manifest `builtIn`.
std::set<std::string> availableFiles(const ContentSources& sources, const std::optional<BundleManifest>& builtIn);

}  // namespace nook
