// The bundle records the cache keeps in "meta": the staged and the last good manifest and the
// rejected bundles. They speak only the cache's interface, so every cache store shares them.
#include <chrono>

#include "content/content_cache.h"
#include "content/json_check.h"
#include "core/json_read.h"

namespace nook {

// Uses the steady clock, so intervals measured with it are unaffected by changes to the wall
// clock. Values are fractional milliseconds.
MillisecondClock steadyMilliseconds() {
  return [] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
}

namespace {

// A record that is absent or fails to parse as a manifest reads as no manifest.
std::optional<BundleManifest> readManifestRecord(ContentCache& cache, std::string_view key) {
  std::optional<Json> value = cache.readMeta(key);
  if (!value) return std::nullopt;
  try {
    return parseBundleManifest(*value, "");
  } catch (const ContentError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<BundleManifest> readStagedManifest(ContentCache& cache) { return readManifestRecord(cache, "manifest"); }
std::optional<BundleManifest> readGoodManifest(ContentCache& cache) { return readManifestRecord(cache, "good"); }

void writeStagedManifest(ContentCache& cache, const std::optional<BundleManifest>& manifest) {
  // Passing no manifest hands writeMeta no value for "manifest".
  cache.writeMeta("manifest", manifest ? std::optional<Json>(toJson(*manifest)) : std::nullopt);
}

void writeGoodManifest(ContentCache& cache, const BundleManifest& manifest) {
  cache.writeMeta("good", toJson(manifest));
}

// Malformed entries are skipped one by one rather than discarding the whole list.
std::vector<BundleIdentity> readRejected(ContentCache& cache) {
  std::optional<Json> value = cache.readMeta("rejected");
  std::vector<BundleIdentity> list;
  if (!value) return list;
  // A single object stored on its own is read as a list of one.
  Json entries = value->is_array() ? *value : Json::array({*value});
  for (const Json& entry : entries) {
    if (!entry.is_object()) continue;
    auto version = entry.find("version");
    auto createdAt = entry.find("createdAt");
    if (version == entry.end() || createdAt == entry.end() || !version->is_string() || !createdAt->is_string())
      continue;
    list.push_back({version->get<std::string>(), createdAt->get<std::string>()});
  }
  return list;
}

void addRejected(ContentCache& cache, const BundleIdentity& identity) {
  std::vector<BundleIdentity> list = readRejected(cache);
  // An identity already on the list leaves the record unchanged.
  for (const BundleIdentity& known : list)
    if (known == identity) return;
  list.push_back(identity);
  // Only the newest rejectedListLength entries are kept, dropping from the front. With a limit of
  // N and N + 1 entries, the oldest goes.
  if (list.size() > rejectedListLength) list.erase(list.begin(), list.end() - rejectedListLength);
  Json value = Json::array();
  for (const BundleIdentity& entry : list)
    value.push_back({{"version", entry.version}, {"createdAt", entry.createdAt}});
  cache.writeMeta("rejected", value);
}

}  // namespace nook
