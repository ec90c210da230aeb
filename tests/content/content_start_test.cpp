// Starting the content: candidate order, the update wait, rejection of cached bundles that
// fail to start, and the threaded starter.
#include "content/content_start.h"

#include <fstream>

#include <gtest/gtest.h>

#include "content/sha256.h"
#include "content_test_support.h"
#include "loopback_site.h"
#include "tools/content_server/content_site.h"

namespace nook {
namespace {

using namespace nook::testing;

class ContentStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testFolder(std::string("start-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The cache lives in "data", and the built-in bundle is the default fixture, version 1.0.2.
    sources.files = {std::make_shared<ContentCache>(folder / "data"), builtIn.assets()};
  }
  // Publishes `bundle` and serves it with no fault, pointing the sources at the new server.
  FaultyServer& serve(const BundleFixture& bundle) {
    writeBundleFolder(bundle, folder / "bundle");
    publishBundle(folder / "bundle", folder / "site", "2025-06-02T00:00:00Z");
    server = std::make_unique<FaultyServer>(folder / "site", Fault::none);
    sources.apiBase = server->apiBase();
    return *server;
  }
  // Puts `bundle`'s files into the cache and records its manifest under `key`.
  void cache(const BundleFixture& bundle, const char* key) {
    // Files go in under their hashes, as the loader looks them up; key "manifest" holds the staged
    // record and "good" the last bundle that started.
    for (const auto& [path, bytes] : bundle.files) sources.files.cache->writeFile(sha256Hex(bytes), bytes);
    sources.files.cache->writeMeta(key, toJson(bundle.manifest()));
  }
  ContentCandidate start(const BundleStartStep& step) {
    UpdateChecker updates(sources);
    // Each start builds a new UpdateChecker, and every failure message lands in `reports`.
    return startContent(sources, updates, step, [&](const std::string& message) { reports.push_back(message); });
  }

  std::filesystem::path folder;
  BundleFixture builtIn;
  ContentSources sources;
  std::unique_ptr<FaultyServer> server;
  std::vector<std::string> reports;
};

TEST_F(ContentStartTest, WithoutCacheOrServerTheBuiltInBundleStarts) {
  std::ofstream(folder / "blocker") << "not a folder";
  // The cache cannot open here, yet the start still falls back to the built-in bundle.
  sources.files.cache = std::make_shared<ContentCache>(folder / "blocker");
  std::vector<std::string> started;
  ContentCandidate candidate = start([&](std::shared_ptr<const LoadedContent> content, ContentSource source) {
    started.push_back(content->manifest.version + " " + nameOf(source));
  });
  EXPECT_EQ(candidate.source, ContentSource::bundle);
  EXPECT_EQ(started, std::vector<std::string>{"1.0.2 bundle"});
}

TEST_F(ContentStartTest, ANewerBundleThatArrivesInTimeStartsAtTheSameStart) {
  // With 1.0.3 served, the start waits for the update and starts it from the cache.
  serve(newerBundle());
  std::vector<std::string> started;
  ContentCandidate candidate = start([&](std::shared_ptr<const LoadedContent> content, ContentSource source) {
    started.push_back(content->manifest.version + " " + nameOf(source));
    EXPECT_EQ(content->rooms.at(0).second.name, "Nook, repainted");
  });
  EXPECT_EQ(started, std::vector<std::string>{"1.0.3 cache"});
  EXPECT_EQ(candidate.manifest.version, "1.0.3");
  // A successful start records that bundle as good.
  EXPECT_EQ(readGoodManifest(*sources.files.cache)->version, "1.0.3");
  EXPECT_EQ(readStagedManifest(*sources.files.cache)->version, "1.0.3");  // the staged record stays
}

TEST_F(ContentStartTest, AStagedBundleThatFailsToStartIsRejectedForGood) {
  FaultyServer& site = serve(newerBundle());
  // The update check downloads and stages 1.0.3 before any start; the request count is kept so a
  // later start can be checked for re-downloads.
  ASSERT_TRUE(runUpdateCheck(sources, builtIn.manifest()));
  int downloads = site.fileRequests();

  std::vector<std::string> tried;
  ContentCandidate candidate = start([&](std::shared_ptr<const LoadedContent> content, ContentSource source) {
    tried.push_back(content->manifest.version);
    // Only the cached candidate fails, so the start falls back to the built-in bundle.
    if (source == ContentSource::cache) throw ContentError("the room was not drawn in time");
  });
  EXPECT_EQ(tried, (std::vector<std::string>{"1.0.3", "1.0.2"}));
  EXPECT_EQ(candidate.source, ContentSource::bundle);
  EXPECT_EQ(reports, std::vector<std::string>{"the room was not drawn in time"});
  ContentCache& cache = *sources.files.cache;
  // The failed bundle's staged record is removed, its identity is listed as rejected, and the
  // built-in bundle becomes the good one.
  EXPECT_FALSE(readStagedManifest(cache));
  ASSERT_EQ(readRejected(cache).size(), 1u);
  EXPECT_EQ(readRejected(cache)[0], newerBundle().manifest().identity());
  EXPECT_EQ(readGoodManifest(cache)->version, "1.0.2");

  // The next start neither tries nor downloads it again.
  tried.clear();
  start(
      [&](std::shared_ptr<const LoadedContent> content, ContentSource) { tried.push_back(content->manifest.version); });
  EXPECT_EQ(tried, std::vector<std::string>{"1.0.2"});
  // No new file requests: the rejected bundle is not downloaded again.
  EXPECT_EQ(site.fileRequests(), downloads);
}

TEST_F(ContentStartTest, WhenNothingStartsNothingIsRecorded) {
  // A staged newer bundle plus the built-in one gives two candidates, and both fail.
  cache(newerBundle(), "manifest");
  std::string failure = failureOf(
      [&] { start([](std::shared_ptr<const LoadedContent>, ContentSource) { throw ContentError("no renderer"); }); });
  EXPECT_EQ(failure, "no content on this device starts");
  // One report for each failed candidate.
  EXPECT_EQ(reports.size(), 2u);
  // When nothing starts, nothing is rejected, the staged record stays and no good record is
  // written.
  EXPECT_TRUE(readRejected(*sources.files.cache).empty());
  EXPECT_TRUE(readStagedManifest(*sources.files.cache));
  EXPECT_FALSE(readGoodManifest(*sources.files.cache));
}

TEST_F(ContentStartTest, CandidateOrder) {
  auto versions = [&] {
    std::vector<std::string> list;
    for (const ContentCandidate& c : candidateList(sources))
      list.push_back(c.manifest.version + " " + nameOf(c.source));
    return list;
  };
  EXPECT_EQ(versions(), std::vector<std::string>{"1.0.2 bundle"});

  BundleFixture older = newerBundle();
  older.version = "1.0.1";
  // A cached bundle older than the built-in one is left out.
  cache(older, "manifest");  // older than the built-in bundle: never started
  EXPECT_EQ(versions(), std::vector<std::string>{"1.0.2 bundle"});

  BundleFixture sameFiles = builtIn;
  sameFiles.version = "1.0.0";
  cache(sameFiles, "good");  // older, but with the built-in files: it starts, and the built-in one is a repeat
  EXPECT_EQ(versions(), std::vector<std::string>{"1.0.0 cache"});

  BundleFixture staged = newerBundle();
  cache(staged, "manifest");
  // The staged newer bundle comes before the good one.
  EXPECT_EQ(versions(), (std::vector<std::string>{"1.0.3 cache", "1.0.0 cache"}));

  sources.files.cache->keepOnlyFiles({});  // a staged bundle whose files are gone is no candidate
  EXPECT_EQ(versions(), std::vector<std::string>{"1.0.0 cache"});
}

// The runtime answers each candidate later, from its own thread; a refusal's text is reported
// as the runtime gave it, and with no candidate left the start ends with its own failure.
TEST_F(ContentStartTest, TheStarterWaitsForAnAsynchronousStartStep) {
  struct Case {
    std::optional<std::string> refusal;
    std::string outcome;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {std::nullopt, "1.0.2", {}},
      {"the room was not drawn in time", "no content on this device starts", {"the room was not drawn in time"}},
  };
  int fresh = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    // Each case gets a new cache folder, so the first case's good record does not affect the
    // second.
    sources.files.cache = std::make_shared<ContentCache>(folder / ("data-" + std::to_string(++fresh)));
    reports.clear();
    UpdateChecker updates(sources);
    ContentStarter starter(sources, updates, [&](const std::string& message) { reports.push_back(message); });
    std::promise<std::string> outcome;
    std::thread stepThread;
    starter.start(
        [&](std::shared_ptr<const LoadedContent> content, ContentSource, std::function<void(Result<void>)> finished) {
          Result<void> verdict = c.refusal ? Result<void>(Error{*c.refusal}) : Result<void>();
          // The verdict arrives from another thread, as a runtime would send it; `content` is kept
          // alive by the capture.
          stepThread = std::thread([content, finished, verdict] { finished(verdict); });
        },
        [&](Result<ContentCandidate> started) {
          // The done callback carries either the started version or the failure text, and sets the
          // promise once.
          outcome.set_value(started.ok() ? started.value().manifest.version : started.error().message);
        });
    // Blocks until the starter reports its outcome.
    EXPECT_EQ(outcome.get_future().get(), c.outcome);
    // The thread must be joined before `stepThread` is reassigned or destroyed, or std::terminate
    // is called.
    stepThread.join();
    EXPECT_EQ(reports, c.reports);
  }
}

}  // namespace
}  // namespace nook
