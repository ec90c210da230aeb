// The local content cache: an SQLite database "tern-nook" in the data folder with the tables
// files(sha256 primary key, bytes) and meta(key primary key, value), user version 1. It holds
// downloaded bundle files and three records: the staged manifest ("manifest"), the last
// bundle that started ("good") and the identities of bundles that failed to start
// ("rejected"). The cache is a convenience: every failure is an error the callers may ignore,
// and a broken cache never keeps the built-in bundle from starting.
//
// Thread-safe (one connection behind a mutex); every call blocks, so call it from a worker.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/bundle_manifest.h"

struct sqlite3;

namespace nook {

// Monotonic milliseconds; injected so tests can step over the back-off.
using MillisecondClock = std::function<double()>;
MillisecondClock steadyMilliseconds();

inline constexpr const char* contentCacheName = "tern-nook";
inline constexpr int cacheTimeoutMs = 3000;
inline constexpr double cacheBackOffMs = 60000;
inline constexpr std::size_t rejectedListLength = 8;

class ContentCache {
 public:
  // The database file `folder`/"tern-nook"; nothing is touched before the first call.
  ContentCache(std::filesystem::path folder, MillisecondClock now = steadyMilliseconds());
  ~ContentCache();
  ContentCache(const ContentCache&) = delete;
  ContentCache& operator=(const ContentCache&) = delete;

  // Each call throws ContentError: "content cache is unavailable" within 60000 ms of a failed
  // open, "content cache did not open", "content cache did not answer" (a read) or "content
  // cache did not finish writing" (a write); waits for a locked database last 3000 ms at most.
  std::vector<std::string> fileKeys();
  std::optional<std::string> readFile(std::string_view sha256);
  // Replaces any record of that key.
  void writeFile(std::string_view sha256, std::string_view bytes);
  // Deletes every file whose key is not in `keep`, in one transaction.
  void keepOnlyFiles(const std::set<std::string>& keep);
  std::optional<Json> readMeta(std::string_view key);
  // Writing none deletes the key.
  void writeMeta(std::string_view key, const std::optional<Json>& value);

 private:
  sqlite3* connection();  // opens lazily; caller holds mutex_
  void close();

  std::filesystem::path file_;
  MillisecondClock now_;
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::optional<double> failedOpenAt_;
};

// The bundle records kept in "meta". Reads answer none (or an empty list) for a value that is
// absent or not valid; cache failures propagate as ContentError.
std::optional<BundleManifest> readStagedManifest(ContentCache& cache);
std::optional<BundleManifest> readGoodManifest(ContentCache& cache);
void writeStagedManifest(ContentCache& cache, const std::optional<BundleManifest>& manifest);
void writeGoodManifest(ContentCache& cache, const BundleManifest& manifest);
// A single object counts as a list of one; entries without text version and createdAt are skipped.
std::vector<BundleIdentity> readRejected(ContentCache& cache);
// Appends the identity unless already listed, keeping the last 8.
void addRejected(ContentCache& cache, const BundleIdentity& identity);

}  // namespace nook
