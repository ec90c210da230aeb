// The content server tool: publishing checks every file, serving answers only the two
// endpoints of the published tree.
#include "tools/content_server/content_site.h"

#include <fstream>

#include <gtest/gtest.h>

#include "content/http_fetch.h"
#include "content/json_check.h"
#include "content/sha256.h"
#include "content_test_support.h"
#include "loopback_site.h"

namespace nook {
namespace {

using namespace nook::testing;

TEST(ContentSite, PublishingWritesTheStaticTree) {
  std::filesystem::path folder = testFolder("site-publish");
  // newerBundle is version 1.0.3, which the latest answer must name.
  BundleFixture bundle = newerBundle();
  writeBundleFolder(bundle, folder / "bundle");
  // The given time becomes the published time in the latest answer.
  publishBundle(folder / "bundle", folder / "site", "2025-06-02T00:00:00Z");
  std::ifstream latest(folder / "site/api/content/latest");
  Json answer = Json::parse(latest);
  EXPECT_EQ(answer["latest"]["version"], "1.0.3");
  EXPECT_EQ(answer["latest"]["publishedAt"], "2025-06-02T00:00:00Z");
  for (const auto& [path, bytes] : bundle.files)
    EXPECT_TRUE(std::filesystem::exists(folder / "site/api/content/files" / sha256Hex(bytes))) << path;
}

TEST(ContentSite, PublishingRefusesFilesThatDoNotMatchTheManifest) {
  std::filesystem::path folder = testFolder("site-tampered");
  BundleFixture bundle;
  writeBundleFolder(bundle, folder / "bundle");
  // The bundle folder stores each file under its hash, so this replaces game.json's bytes with
  // different ones; publishing must refuse and write no latest answer.
  std::ofstream(folder / "bundle" / sha256Hex(bundle.files["game.json"])) << "{}";
  EXPECT_EQ(failureOf([&] { publishBundle(folder / "bundle", folder / "site", "2025-06-02T00:00:00Z"); }),
            "game.json: checksum mismatch");
  EXPECT_FALSE(std::filesystem::exists(folder / "site/api/content/latest"));
}

TEST(ContentSite, ServingAnswersThePublishedFilesAndNothingElse) {
  std::filesystem::path folder = testFolder("site-serve");
  BundleFixture bundle;
  writeBundleFolder(bundle, folder / "bundle");
  publishBundle(folder / "bundle", folder / "site", "2025-06-02T00:00:00Z");
  ContentSiteServer server(folder / "site");
  // start returns the port the server listens on.
  std::string base = "http://127.0.0.1:" + std::to_string(server.start()) + "/api";
  std::string sha = sha256Hex(bundle.files["game.json"]);
  EXPECT_EQ(fetchBytes({base + "/content/files/" + sha, 8000, 1 << 20, {}}), bundle.files["game.json"]);
  EXPECT_FALSE(fetchBytes({base + "/content/latest", 2500, 1 << 20, {}}).empty());
  std::string unknown = base + "/content/files/" + std::string(64, '0');
  EXPECT_EQ(failureOf([&] { fetchBytes({unknown, 8000, 1 << 20, {}}); }), unknown + ": 404");
  // Encoded "../" segments must not reach the latest answer; they are a plain 404.
  std::string outside = base + "/content/files/..%2F..%2Flatest";
  EXPECT_EQ(failureOf([&] { fetchBytes({outside, 8000, 1 << 20, {}}); }), outside + ": 404");
  // The third field is a byte limit; the latest answer is longer than 10 bytes, so the fetch
  // fails.
  EXPECT_EQ(failureOf([&] {
              fetchBytes({base + "/content/latest", 2500, 10, {}});
            }),
            base + "/content/latest: answer is larger than 10 bytes");
}

}  // namespace
}  // namespace nook
