// Update checks against content servers on loopback: the real one publishing a newer bundle,
// and servers that misbehave.
#include "content/update_check.h"

#include <fstream>

#include <gtest/gtest.h>

#include "content/content_start.h"
#include "content/sha256.h"
#include "content_test_support.h"
#include "loopback_site.h"
#include "tools/content_server/content_site.h"

namespace nook {
namespace {

using namespace nook::testing;

// Each test gets its own folder named after the running test, and the content sources list the
// downloadable cache under "data" ahead of the built-in bundle's assets; later tests replace the
// cache, the API base or the whole setup through these members.
class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testFolder(std::string("update-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The cache must come first, because the tests read `sources.files.cache` to see what a check
    // fetched and staged.
    sources.files = {std::make_shared<ContentCache>(folder / "data"), builtIn.assets()};
  }
  // Publishes `bundle` and serves it with the real content server.
  void serve(const BundleFixture& bundle) {
    writeBundleFolder(bundle, folder / "bundle");
    publishBundle(folder / "bundle", folder / "site", "2025-06-02T00:00:00Z");
    server = std::make_unique<ContentSiteServer>(folder / "site");
    // `start` returns the port the server listens on, so the API base is only known after the
    // server is running.
    sources.apiBase = "http://127.0.0.1:" + std::to_string(server->start()) + "/api";
  }
  // Publishes `bundle` behind a misbehaving server.
  FaultyServer& serveFaulty(const BundleFixture& bundle, Fault fault) {
    writeBundleFolder(bundle, folder / "bundle");
    publishBundle(folder / "bundle", folder / "site", "2025-06-02T00:00:00Z");
    // Assigning a new server destroys any earlier one, so a reference returned by an earlier call
    // must not be used after the next call.
    faulty = std::make_unique<FaultyServer>(folder / "site", fault);
    sources.apiBase = faulty->apiBase();
    return *faulty;
  }
  std::string checkFailure() {
    // The check runs inside `failureOf`, and the tests compare the text it returns with the
    // expected failure message.
    return failureOf([&] { runUpdateCheck(sources, builtIn.manifest()); });
  }

  std::filesystem::path folder;
  BundleFixture builtIn;
  ContentSources sources;
  std::unique_ptr<ContentSiteServer> server;
  std::unique_ptr<FaultyServer> faulty;
};

TEST_F(UpdateCheckTest, ANewerBundleIsDownloadedVerifiedAndStaged) {
  BundleFixture remote = newerBundle();
  serve(remote);
  std::optional<BundleManifest> staged = runUpdateCheck(sources, builtIn.manifest());
  ASSERT_TRUE(staged);
  EXPECT_EQ(staged->version, "1.0.3");
  EXPECT_TRUE(haveSameFiles(*readStagedManifest(*sources.files.cache), remote.manifest()));
  // Only the file the device lacked was fetched and kept; built-in files are never copied.
  EXPECT_EQ(sources.files.cache->fileKeys(), std::vector<std::string>{sha256Hex(remote.files["rooms/nook.json"])});

  // The staged cache bundle is listed ahead of the built-in one, so it is the first candidate
  // tried at start.
  std::vector<ContentCandidate> candidates = candidateList(sources);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0].source, ContentSource::cache);
  EXPECT_EQ(candidates[0].manifest.version, "1.0.3");
  EXPECT_EQ(candidates[1].source, ContentSource::bundle);
  // Checking again finds nothing newer than the staged bundle.
  EXPECT_FALSE(runUpdateCheck(sources, builtIn.manifest()));
}

// A later creation date with identical files is not treated as an update, and neither is a lower
// version; in both cases the file download counter stays at zero.
TEST_F(UpdateCheckTest, NothingIsFetchedForTheSameFilesOrAnOlderVersion) {
  BundleFixture sameFiles = builtIn;
  sameFiles.createdAt = "2030-01-01T00:00:00Z";
  FaultyServer& same = serveFaulty(sameFiles, Fault::none);
  EXPECT_FALSE(runUpdateCheck(sources, builtIn.manifest()));
  EXPECT_EQ(same.fileRequests(), 0);

  BundleFixture older = newerBundle();
  older.version = "1.0.1";
  FaultyServer& old = serveFaulty(older, Fault::none);
  EXPECT_FALSE(runUpdateCheck(sources, builtIn.manifest()));
  EXPECT_EQ(old.fileRequests(), 0);
}

TEST_F(UpdateCheckTest, ARejectedBundleIsNotDownloadedAgain) {
  BundleFixture remote = newerBundle();
  FaultyServer& server = serveFaulty(remote, Fault::none);
  // Marking the remote bundle's identity as rejected in the cache makes the check skip it before
  // any file is requested.
  addRejected(*sources.files.cache, remote.manifest().identity());
  EXPECT_FALSE(runUpdateCheck(sources, builtIn.manifest()));
  EXPECT_EQ(server.fileRequests(), 0);
}

TEST_F(UpdateCheckTest, BrokenAnswersStageNothing) {
  struct Case {
    Fault fault;
    std::string failure;
  };
  // Each expected failure is matched as a substring; a truncated body is only required to name a
  // file path under "/content/files/".
  const Case cases[] = {
      {Fault::wrongBytes, "rooms/nook.json: checksum mismatch"},
      {Fault::longerBody, "rooms/nook.json: size mismatch"},
      {Fault::endlessBody, "rooms/nook.json: size mismatch"},
      {Fault::truncatedBody, "/content/files/"},
      {Fault::missingLatest, "/content/latest: 404"},
  };
  for (const Case& c : cases) {
    // Re-running SetUp gives each case fresh `ContentCache` objects, so a case cannot see the
    // previous case's cache object.
    SetUp();
    serveFaulty(newerBundle(), c.fault);
    std::string failure = checkFailure();
    EXPECT_NE(failure.find(c.failure), std::string::npos) << static_cast<int>(c.fault) << ": " << failure;
    EXPECT_FALSE(readStagedManifest(*sources.files.cache));
  }
}

TEST_F(UpdateCheckTest, ASlowLatestAnswerTimesOut) {
  serveFaulty(newerBundle(), Fault::slowLatest);
  // The whole message is compared, so the URL, the wording and the 2500 ms limit must all stay
  // exactly as they are.
  EXPECT_EQ(checkFailure(), sources.apiBase + "/content/latest: timed out after 2500 ms");
}

TEST_F(UpdateCheckTest, TheDeadlineStopsTheNextDownload) {
  serveFaulty(newerBundle(), Fault::none);
  double now = 0;
  sources.now = [&now] { return now += 400000; };  // every look at the clock is 400 s later
  EXPECT_EQ(checkFailure(), "content update ran out of time");
  EXPECT_FALSE(readStagedManifest(*sources.files.cache));
}

TEST_F(UpdateCheckTest, ABundleThatDoesNotLoadIsNotStaged) {
  BundleFixture remote = newerBundle();
  // The file downloads and verifies but lacks a required "name", so the bundle fails to load and
  // must not be staged.
  remote.files["rooms/nook.json"] = R"({"id":"nook"})";
  serve(remote);
  EXPECT_EQ(checkFailure(), "rooms/nook.json: name: is required");
  EXPECT_FALSE(readStagedManifest(*sources.files.cache));
}

TEST_F(UpdateCheckTest, AnUnavailableCacheEndsTheCheck) {
  serve(newerBundle());
  // A plain file sits where the cache folder should be, so opening it as a folder fails.
  std::ofstream(folder / "blocker") << "not a folder";
  sources.files.cache = std::make_shared<ContentCache>(folder / "blocker");
  // The first failed open is quietly taken as "no cache"; the download then finds none.
  EXPECT_EQ(checkFailure(), "content cache is unavailable");
}

TEST_F(UpdateCheckTest, ChecksAreSingleFlight) {
  FaultyServer& server = serveFaulty(newerBundle(), Fault::none);
  std::vector<std::string> reports;
  std::atomic<int> finished{0};
  {
    UpdateChecker checker(sources, [&](const std::string& message) { reports.push_back(message); });
    EXPECT_FALSE(checker.currentUpdate().get());
    auto first = checker.check(builtIn.manifest(), [&](const UpdateResult&) { ++finished; });
    // This callback counts only a result that holds a bundle, so `finished` reaching 2 shows that
    // the shared check gave the second caller the bundle too.
    auto second = checker.check(builtIn.manifest(), [&](const UpdateResult& result) { finished += result ? 1 : 0; });
    ASSERT_TRUE(first.get());
    EXPECT_EQ(first.get()->version, "1.0.3");
    EXPECT_EQ(second.get()->version, "1.0.3");
    EXPECT_EQ(checker.currentUpdate().get()->version, "1.0.3");
    // A later check starts afresh and finds nothing newer than what is staged.
    EXPECT_FALSE(checker.check(builtIn.manifest()).get());
  }
  // Two requests for "latest" show that the first two calls shared one check and the later call
  // made its own.
  EXPECT_EQ(server.latestRequests(), 2);  // the first two calls shared one check
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace nook
