// The SQLite content cache.
#include "content/content_cache.h"

#include <chrono>
#include <memory>

#include <sqlite3.h>

#include "content/json_check.h"
#include "core/json_read.h"

namespace nook {

namespace {

constexpr const char* unavailable = "content cache is unavailable";
constexpr const char* didNotOpen = "content cache did not open";
constexpr const char* didNotAnswer = "content cache did not answer";
constexpr const char* didNotWrite = "content cache did not finish writing";

// The deleter finalizes every prepared statement on every way out of a call, including a thrown
// ContentError.
struct StatementFinalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

// On failure any partly made statement is finalized before throwing `failure`; finalizing a null
// statement does nothing.
Statement prepare(sqlite3* db, const char* sql, const char* failure) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    throw ContentError(failure);
  }
  return Statement(statement);
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // The explicit length means the text needs no terminator, and SQLITE_TRANSIENT makes SQLite copy
  // it, so the view only has to live through this call.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void execute(sqlite3* db, const char* sql, const char* failure) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw ContentError(failure);
}

// Runs `work` inside one write transaction; any failure rolls it back.
template <class Work>
void inTransaction(sqlite3* db, Work&& work) {
  // BEGIN IMMEDIATE takes the write lock at the start, so a locked database fails here after the
  // busy timeout instead of partway through the work.
  execute(db, "BEGIN IMMEDIATE", didNotWrite);
  try {
    work();
    execute(db, "COMMIT", didNotWrite);
  } catch (...) {
    // The rollback's own result is ignored so that the first failure is what propagates.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void stepDone(sqlite3_stmt* statement, const char* failure) {
  if (sqlite3_step(statement) != SQLITE_DONE) throw ContentError(failure);
}

// The blob pointer is read before its size; a null pointer (a zero-length or NULL value) becomes
// an empty string.
std::string columnBytes(sqlite3_stmt* statement, int column) {
  const void* data = sqlite3_column_blob(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

ContentCache::ContentCache(std::filesystem::path folder, MillisecondClock now)
    : file_(std::move(folder) / contentCacheName), now_(std::move(now)) {}

ContentCache::~ContentCache() { close(); }

void ContentCache::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// The connection opens lazily. After a failed open, calls within the back-off throw "unavailable"
// without touching the disk: a failure at 1000 ms blocks a call at 30000 ms (29000 < 60000), while
// a call at 62000 ms tries again.
sqlite3* ContentCache::connection() {
  if (db_) return db_;
  if (failedOpenAt_ && now_() - *failedOpenAt_ < cacheBackOffMs) throw ContentError(unavailable);
  failedOpenAt_.reset();
  // A file that is not a database is only a broken cache: it is replaced by an empty one
  // (once per open), so that one damaged file does not end updates for good.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    // SQLITE_OPEN_FULLMUTEX opens the connection in serialized mode; SQLITE_OPEN_CREATE makes a
    // missing file an empty database.
    int status = sqlite3_open_v2(file_.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (status == SQLITE_OK) {
      sqlite3_busy_timeout(db_, cacheTimeoutMs);
      // Both tables are created inside one immediate transaction, so schema setup either fully
      // succeeds or is rolled back.
      status = sqlite3_exec(db_,
                            "BEGIN IMMEDIATE;"
                            "CREATE TABLE IF NOT EXISTS files(sha256 TEXT PRIMARY KEY, bytes BLOB NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                            "COMMIT;",
                            nullptr, nullptr, nullptr);
      if (status == SQLITE_OK) {
        // The user version write is not checked; the open succeeds once the tables exist.
        sqlite3_exec(db_, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
        return db_;
      }
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // The low byte of an extended result code is its primary code, so extended NOTADB or CORRUPT
    // variants match below.
    int primary = status & 0xff;
    close();
    // Only the first attempt, and only for a non-database or corrupt file, deletes the file and
    // retries; any other failure goes straight to the failed-open path.
    if (attempt == 0 && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)) {
      std::filesystem::remove(file_, ignored);
      continue;
    }
    break;
  }
  // The failure time starts the back-off for later calls.
  failedOpenAt_ = now_();
  throw ContentError(didNotOpen);
}

std::vector<std::string> ContentCache::fileKeys() {
  std::lock_guard lock(mutex_);
  Statement statement = prepare(connection(), "SELECT sha256 FROM files", didNotAnswer);
  std::vector<std::string> keys;
  int status;
  while ((status = sqlite3_step(statement.get())) == SQLITE_ROW)
    keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
  if (status != SQLITE_DONE) throw ContentError(didNotAnswer);
  return keys;
}

std::optional<std::string> ContentCache::readFile(std::string_view sha256) {
  std::lock_guard lock(mutex_);
  Statement statement = prepare(connection(), "SELECT bytes FROM files WHERE sha256 = ?", didNotAnswer);
  bindText(statement.get(), 1, sha256);
  int status = sqlite3_step(statement.get());
  // A row answers its bytes, SQLITE_DONE answers none, and any other status throws.
  if (status == SQLITE_ROW) return columnBytes(statement.get(), 0);
  if (status != SQLITE_DONE) throw ContentError(didNotAnswer);
  return std::nullopt;
}

void ContentCache::writeFile(std::string_view sha256, std::string_view bytes) {
  std::lock_guard lock(mutex_);
  Statement statement = prepare(connection(), "INSERT OR REPLACE INTO files(sha256, bytes) VALUES(?, ?)", didNotWrite);
  bindText(statement.get(), 1, sha256);
  sqlite3_bind_blob64(statement.get(), 2, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  stepDone(statement.get(), didNotWrite);
}

void ContentCache::keepOnlyFiles(const std::set<std::string>& keep) {
  std::lock_guard lock(mutex_);
  sqlite3* db = connection();
  // Keys to delete are gathered while the select statement is alive; its block ends, finalizing
  // it, before the delete transaction begins.
  std::vector<std::string> doomed;
  {
    Statement statement = prepare(db, "SELECT sha256 FROM files", didNotAnswer);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
      std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
      if (!keep.contains(key)) doomed.push_back(std::move(key));
    }
  }
  inTransaction(db, [&] {
    Statement statement = prepare(db, "DELETE FROM files WHERE sha256 = ?", didNotWrite);
    for (const std::string& key : doomed) {
      // The one delete statement is reset before each rebind so it can be stepped again for the
      // next key.
      sqlite3_reset(statement.get());
      bindText(statement.get(), 1, key);
      stepDone(statement.get(), didNotWrite);
    }
  });
}

std::optional<Json> ContentCache::readMeta(std::string_view key) {
  std::lock_guard lock(mutex_);
  Statement statement = prepare(connection(), "SELECT value FROM meta WHERE key = ?", didNotAnswer);
  bindText(statement.get(), 1, key);
  int status = sqlite3_step(statement.get());
  // No row means the key is absent and answers none.
  if (status == SQLITE_DONE) return std::nullopt;
  if (status != SQLITE_ROW) throw ContentError(didNotAnswer);
  return parseJsonLimited(columnBytes(statement.get(), 0));  // an unreadable record counts as absent
}

void ContentCache::writeMeta(std::string_view key, const std::optional<Json>& value) {
  std::lock_guard lock(mutex_);
  sqlite3* db = connection();
  // Both statements take the key as parameter 1; only the insert binds the JSON, serialized with
  // dump, as parameter 2.
  Statement statement = value ? prepare(db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)", didNotWrite)
                              : prepare(db, "DELETE FROM meta WHERE key = ?", didNotWrite);
  bindText(statement.get(), 1, key);
  if (value) bindText(statement.get(), 2, value->dump());
  stepDone(statement.get(), didNotWrite);
}

}  // namespace nook
