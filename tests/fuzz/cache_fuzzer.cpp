// The content cache's bundle records as the database may hold them after damage or tampering:
// reading them answers a record or none, never anything else.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <sqlite3.h>

#include "content/content_cache.h"
#include "content/json_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("nook-cache-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  static nook::ContentCache cache(folder);
  static sqlite3* raw = [] {
    cache.writeMeta("manifest", nook::Json::object());  // makes the tables
    sqlite3* db = nullptr;
    sqlite3_open((folder / nook::contentCacheName).c_str(), &db);
    // The records only need to reach the cache's connection, not the disk.
    sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
    return db;
  }();
  static const char* keys[] = {"manifest", "good", "rejected"};
  const char* key = keys[data[0] % 3];
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
  sqlite3_bind_text(statement, 2, reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1), SQLITE_STATIC);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
  try {
    (void)nook::readStagedManifest(cache);
    (void)nook::readGoodManifest(cache);
    (void)nook::readRejected(cache);
  } catch (const nook::ContentError&) {
  }
  return 0;
}
