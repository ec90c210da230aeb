// Writes a content bundle as the program serves it: "bundle/manifest.json" and
// every file under "bundle/" named by the SHA-256 of its bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bake/shapes.h"

namespace nook::bake {

struct BundleEntry {
  std::string path;  // bundle path, e.g. "rooms/nook.json"
  std::string kind;  // "json" or "texture"
  std::vector<std::uint8_t> bytes;
};

std::string sha256Hex(const std::vector<std::uint8_t>& bytes);

// Deterministic JSON bytes: compact, keys in their authored order.
std::vector<std::uint8_t> jsonBytes(const Json& value);

// The manifest of the built-in bundle: format 1, version "1.0.2", created at
// the epoch, entry "game.json", the files in the order given.
Json manifestFor(const std::vector<BundleEntry>& entries);

// Replaces `root`/bundle with the manifest and the files of `entries`.
void writeBundle(const std::filesystem::path& root, const std::vector<BundleEntry>& entries);

}  // namespace nook::bake
