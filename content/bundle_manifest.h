// A content bundle's manifest: its identity (version, creation time), its entry file and the
// files it is made of, each addressed by its SHA-256. Also the content server's latest answer,
// and the order of bundles (which one is newer, which ones have the same files).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/json.h"

namespace nook {
class JsonNode;

struct BundleFile {
  std::string path;    // bundle path
  std::string kind;    // "json", "model", "texture" or "audio"
  std::string sha256;  // lower-case hex of the file's bytes
  std::int64_t size = 0;
};

struct BundleIdentity {
  std::string version;    // "1.0.2"
  std::string createdAt;  // "1970-01-01T00:00:00.000Z"
  bool operator==(const BundleIdentity&) const = default;
};

struct BundleManifest {
  int format = 1;
  std::string version;
  std::string createdAt;
  std::string entry;  // the game definition's path, one of `files`
  std::vector<BundleFile> files;

  BundleIdentity identity() const { return {version, createdAt}; }
  // The file with this path, or null.
  const BundleFile* find(std::string_view path) const;
};

struct LatestResponse {
  std::string version;      // of `latest`
  std::string publishedAt;  // of `latest`
  BundleManifest manifest;
};

BundleManifest parseBundleManifest(const JsonNode& node);
BundleManifest parseBundleManifest(const Json& value, std::string_view file);
LatestResponse parseLatestResponse(const Json& value, std::string_view file);
// The manifest as its file would hold it (what the cache stores and the server publishes).
Json toJson(const BundleManifest& manifest);
Json toJson(const LatestResponse& latest);

// Milliseconds since 1970-01-01 UTC of a validated date-time; fractions finer than a
// millisecond are dropped, as instants are compared to the millisecond.
std::int64_t instantOf(std::string_view dateTime);
// Negative, zero or positive as version a is lower, equal or higher than b, number by number.
int compareVersions(std::string_view a, std::string_view b);
// a's version is higher, or the versions are equal and a was created at a later instant.
bool isNewer(const BundleManifest& a, const BundleManifest& b);
// Same length and, position by position, the same path and SHA-256.
bool haveSameFiles(const BundleManifest& a, const BundleManifest& b);

}  // namespace nook
