// The SQLite content cache: round trips, bundle records, and a cache that cannot open.
#include "content/content_cache.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "bundle_fixture.h"
#include "content_test_support.h"

namespace nook {
namespace {

using testing::failureOf;

class ContentCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder under the build directory, named after the test, and it is
    // wiped first so earlier runs leave nothing behind.
    folder = std::filesystem::path(NOOK_BINARY_DIR) / "test-data" /
             (std::string("cache-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  std::filesystem::path folder;
  double now = 0;
  // The cache reads time through this clock, so tests move `now` by hand in milliseconds; 60000 is
  // one minute.
  MillisecondClock clock = [this] { return now; };
};

TEST_F(ContentCacheTest, FilesAndMetaRoundTrip) {
  ContentCache cache(folder, clock);
  // The explicit length of 8 keeps the embedded NUL, so binary bytes must round-trip exactly.
  std::string bytes("\0binary\xff", 8);
  cache.writeFile("aa", bytes);
  cache.writeFile("bb", "two");
  cache.writeFile("aa", bytes);  // replaces
  EXPECT_EQ(cache.readFile("aa"), bytes);
  EXPECT_FALSE(cache.readFile("cc"));
  EXPECT_EQ(cache.fileKeys().size(), 2u);
  // keepOnlyFiles deletes every key that is not listed.
  cache.keepOnlyFiles({"bb"});
  EXPECT_EQ(cache.fileKeys(), std::vector<std::string>{"bb"});

  cache.writeMeta("note", Json{{"b", 1}, {"a", 2}});
  // The stored object comes back with its keys in the order written, "b" first.
  EXPECT_EQ(cache.readMeta("note")->begin().key(), "b");
  // Writing nullopt deletes the entry.
  cache.writeMeta("note", std::nullopt);
  EXPECT_FALSE(cache.readMeta("note"));
  EXPECT_TRUE(std::filesystem::exists(folder / "tern-nook"));
}

TEST_F(ContentCacheTest, TheDatabaseHasItsTablesAndUserVersion) {
  { ContentCache(folder, clock).fileKeys(); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "tern-nook").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
  sqlite3_finalize(statement);
  // This runs without error only if both tables exist with these columns.
  EXPECT_EQ(sqlite3_exec(db, "SELECT sha256, bytes FROM files; SELECT key, value FROM meta", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(ContentCacheTest, BundleRecords) {
  ContentCache cache(folder, clock);
  testing::BundleFixture fixture;
  BundleManifest manifest = fixture.manifest();
  EXPECT_FALSE(readStagedManifest(cache));
  writeStagedManifest(cache, manifest);
  writeGoodManifest(cache, manifest);
  EXPECT_TRUE(haveSameFiles(*readStagedManifest(cache), manifest));
  EXPECT_EQ(readGoodManifest(cache)->identity(), manifest.identity());
  writeStagedManifest(cache, std::nullopt);
  EXPECT_FALSE(readStagedManifest(cache));

  // A record that does not parse as a manifest reads as absent rather than failing.
  cache.writeMeta("good", Json{{"format", 1}});  // not a manifest: counts as absent
  EXPECT_FALSE(readGoodManifest(cache));
}

TEST_F(ContentCacheTest, RejectedListKeepsTheLastEightWithoutRepeats) {
  ContentCache cache(folder, clock);
  // A single object is accepted as a one-entry list.
  cache.writeMeta("rejected", Json{{"version", "0.0.1"}, {"createdAt", "x"}});  // a single object
  ASSERT_EQ(readRejected(cache).size(), 1u);
  // Entries that are not objects, or whose version is not text, are dropped: 3 and {"version":1}
  // go, leaving one.
  cache.writeMeta("rejected", Json::parse(R"([{"version":"0.0.1","createdAt":"x"},3,{"version":1,"createdAt":"y"}])"));
  ASSERT_EQ(readRejected(cache).size(), 1u);
  for (int i = 0; i < 10; ++i) addRejected(cache, {"1.0." + std::to_string(i), "2025-01-01T00:00:00Z"});
  // Adding 1.0.9 again does not make a second copy; with 0.0.1 and 1.0.0 to 1.0.9 there are eleven
  // identities, and the oldest three drop out, leaving 1.0.2 to 1.0.9.
  addRejected(cache, {"1.0.9", "2025-01-01T00:00:00Z"});
  std::vector<BundleIdentity> list = readRejected(cache);
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list.front().version, "1.0.2");
  EXPECT_EQ(list.back().version, "1.0.9");
}

TEST_F(ContentCacheTest, AFailedOpenBacksOffForAMinute) {
  std::ofstream(folder / "blocker") << "a file where the data folder should be";
  // A regular file sits where the data folder should be, so the database cannot open.
  ContentCache cache(folder / "blocker", clock);
  EXPECT_EQ(failureOf([&] { cache.fileKeys(); }), "content cache did not open");
  // Within 60000 ms of the failed open there is no retry, and the failure reads "unavailable".
  now = 59999;
  EXPECT_EQ(failureOf([&] { cache.readMeta("good"); }), "content cache is unavailable");
  // Exactly one minute later the cache tries to open again and fails again.
  now = 60000;
  EXPECT_EQ(failureOf([&] { cache.readMeta("good"); }), "content cache did not open");
}

TEST_F(ContentCacheTest, ACorruptDatabaseIsReplacedByAnEmptyOne) {
  // 4096 bytes of 'x' are not a SQLite database, and the cache starts over with an empty one.
  std::ofstream(folder / "tern-nook") << std::string(4096, 'x');
  ContentCache cache(folder, clock);
  EXPECT_TRUE(cache.fileKeys().empty());
  cache.writeFile("aa", "bytes");
  EXPECT_EQ(cache.readFile("aa"), "bytes");
}

TEST_F(ContentCacheTest, ALockedDatabaseFailsAfterItsTimeLimit) {
  ContentCache cache(folder, clock);
  cache.writeFile("aa", "bytes");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "tern-nook").c_str(), &other), SQLITE_OK);
  // A second connection holds an exclusive lock, so the cache's write waits until its time limit
  // and then fails.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(failureOf([&] { cache.writeFile("bb", "more"); }), "content cache did not finish writing");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Once the lock is released, the same cache object writes again.
  cache.writeFile("bb", "more");
  EXPECT_EQ(cache.readFile("bb"), "more");
}

}  // namespace
}  // namespace nook
