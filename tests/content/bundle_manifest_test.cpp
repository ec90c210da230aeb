// Manifests, latest answers, version order and the game definition.
#include "content/bundle_manifest.h"

#include <gtest/gtest.h>

#include "bundle_fixture.h"
#include "content/game_definition.h"
#include "content_test_support.h"

namespace nook {
namespace {

using testing::changed;
using testing::failureOf;

// The two hashes need only fit the 64-character lowercase hex pattern, and the sizes are not
// checked against any bytes in these tests.
const std::string manifestText =
    R"({"format":1,"version":"1.0.2","createdAt":"1970-01-01T00:00:00.000Z","entry":"game.json",
  "files":[{"path":"game.json","kind":"json","sha256":"0000000000000000000000000000000000000000000000000000000000000000","size":10},
           {"path":"textures/t000.png","kind":"texture","sha256":"1111111111111111111111111111111111111111111111111111111111111111","size":5}]})";

// `changed` edits one value at a JSON pointer; the cases below that pass an empty value expect "is
// required" or no locales, so an empty value drops the key.
std::string manifestFailure(const std::string& pointer, const std::string& value) {
  return failureOf([&] { parseBundleManifest(changed(manifestText, pointer, value), "manifest.json"); });
}

TEST(BundleManifest, RulesAndTheirMessages) {
  struct Case {
    const char* pointer;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"/files/1/path", R"("game.json")", "manifest.json: files: duplicate file paths"},
      {"/entry", R"("main.json")", "manifest.json: entry: entry is not among the files"},
      {"/format", "2", "manifest.json: format: must be 1"},
      {"/version", R"("1.0")", R"(manifest.json: version: must match ^[0-9]+\.[0-9]+\.[0-9]+$)"},
      {"/createdAt", R"("2025-01-01T00:00:00+02:00")",
       "manifest.json: createdAt: must match an ISO 8601 UTC date-time such as 2025-01-02T03:04:05.000Z"},
      {"/files", "[]", "manifest.json: files: must have at least 1 item"},
      {"/files/0/kind", R"("font")",
       R"(manifest.json: files[0].kind: must be one of "json", "model", "texture", "audio")"},
      {"/files/0/sha256", R"("ABC")", "manifest.json: files[0].sha256: must match ^[a-f0-9]{64}$"},
      {"/files/0/size", "-1", "manifest.json: files[0].size: must be at least 0 and at most 9007199254740992"},
      {"/files/0/size", "1.5", "manifest.json: files[0].size: must be a whole number"},
      {"/files/1/path", R"("rooms/../x.json")", "manifest.json: files[1].path: must match "},
      {"/files/1/path", R"("Rooms/x.json")", "manifest.json: files[1].path: must match "},
      // Bundle paths are plain names: no escapes, separators, queries or parameters of any form.
      {"/files/1/path", R"("rooms/%2e%2e/x.json")", "manifest.json: files[1].path: must match "},
      {"/files/1/path", R"("rooms/%c0%ae%c0%ae/x.json")", "manifest.json: files[1].path: must match "},
      {"/files/1/path", "\"rooms/\u00c0\u00ae/x.json\"", "manifest.json: files[1].path: must match "},
      {"/files/1/path", R"("rooms%5cx.json")", "manifest.json: files[1].path: must match "},
      {"/files/1/path", R"("rooms\\x.json")", "manifest.json: files[1].path: must match "},
      {"/files/1/path", R"("rooms/x.json%3fv=1")", "manifest.json: files[1].path: must match "},
      {"/files/1/path", R"("rooms/x.json?v=1")", "manifest.json: files[1].path: must match "},
      {"/files/1/path", R"("rooms/x.json;v=1")", "manifest.json: files[1].path: must match "},
      {"/files/1/path", R"("/rooms/x.json")", "manifest.json: files[1].path: must match "},
      {"/files/1/path", R"("rooms//x.json")", "manifest.json: files[1].path: must match "},
      {"/files/1/path", R"("rooms/.hidden")", "manifest.json: files[1].path: must match "},
  };
  for (const Case& c : cases) {
    std::string failure = manifestFailure(c.pointer, c.value);
    // Messages are compared by prefix, and the JSON pointer labels any mismatch.
    EXPECT_EQ(failure.substr(0, std::string(c.message).size()), c.message) << c.pointer;
  }
}

TEST(BundleManifest, ExtraKeysAreDroppedAndTheJsonFormRoundTrips) {
  // An unknown "extra" key at the top level is accepted and then left out of the written form.
  Json value = changed(manifestText, "/extra", "true");
  BundleManifest manifest = parseBundleManifest(value, "manifest.json");
  EXPECT_EQ(manifest.files.size(), 2u);
  EXPECT_EQ(manifest.files[1].kind, "texture");
  Json written = toJson(manifest);
  EXPECT_FALSE(written.contains("extra"));
  // Parsing the written form again with an empty source name must give the same files and the same
  // identity.
  BundleManifest again = parseBundleManifest(written, "");
  EXPECT_TRUE(haveSameFiles(again, manifest));
  EXPECT_EQ(again.identity(), manifest.identity());
}

TEST(BundleManifest, LatestResponseNamesNestedPaths) {
  Json latest = {{"latest", {{"version", "1.0.3"}, {"publishedAt", "2025-01-01T00:00:00Z"}}},
                 {"manifest", Json::parse(manifestText)}};
  // The result keeps the manifest's own version, 1.0.2, even though "latest" says 1.0.3.
  EXPECT_EQ(parseLatestResponse(latest, "content/latest").manifest.version, "1.0.2");
  latest["manifest"]["files"][0]["sha256"] = "x";
  // Errors inside the nested manifest are named as "manifest." followed by the inner path, after
  // the source name.
  EXPECT_EQ(failureOf([&] { parseLatestResponse(latest, "content/latest"); }),
            "content/latest: manifest.files[0].sha256: must match ^[a-f0-9]{64}$");
  latest.erase("latest");
  EXPECT_EQ(failureOf([&] { parseLatestResponse(latest, "content/latest"); }), "content/latest: latest: is required");
}

TEST(BundleOrder, VersionsCompareNumberByNumber) {
  // Parts compare as numbers, so 10 > 9 even though the text "10" sorts before "9".
  EXPECT_GT(compareVersions("1.0.10", "1.0.9"), 0);
  EXPECT_LT(compareVersions("1.0.9", "1.0.10"), 0);
  // Leading zeros do not count: "02" equals "2".
  EXPECT_EQ(compareVersions("1.02.3", "1.2.3"), 0);
  EXPECT_GT(compareVersions("2.0.0", "1.99.99"), 0);
  // Parts longer than 64 bits still compare correctly; these two differ only in their last digit.
  EXPECT_GT(compareVersions("1.0.123456789012345678901234567890", "1.0.123456789012345678901234567889"), 0);
}

TEST(BundleOrder, NewerByVersionThenByCreationInstant) {
  BundleManifest a, b;
  a.version = b.version = "1.0.2";
  a.createdAt = "2025-01-02T00:00:00Z";
  b.createdAt = "2025-01-01T00:00:00Z";
  // With equal versions, the later createdAt is newer.
  EXPECT_TRUE(isNewer(a, b));
  EXPECT_FALSE(isNewer(b, a));
  b.createdAt = "2025-01-02T00:00:00.000Z";  // the same instant written differently
  EXPECT_FALSE(isNewer(a, b));
  EXPECT_FALSE(isNewer(b, a));
  b.version = "1.0.1";
  b.createdAt = "2030-01-01T00:00:00Z";
  // Version comes first: 1.0.2 beats 1.0.1 although the 1.0.1 bundle was created years later.
  EXPECT_TRUE(isNewer(a, b));
  // instantOf gives milliseconds since the epoch: 1.5 s is 1500, and 2000-03-01 is 951868800 s ×
  // 1000.
  EXPECT_EQ(instantOf("1970-01-01T00:00:01.5Z"), 1500);
  EXPECT_EQ(instantOf("2000-03-01T00:00:00Z"), 951868800000);
}

TEST(BundleOrder, SameFilesMeansSamePathsAndHashesInOrder) {
  BundleManifest a = parseBundleManifest(Json::parse(manifestText), "");
  BundleManifest b = a;
  b.createdAt = "2030-01-01T00:00:00Z";
  EXPECT_TRUE(haveSameFiles(a, b));
  // Swapping two entries makes the lists differ, so order counts, not just membership.
  std::swap(b.files[0], b.files[1]);
  EXPECT_FALSE(haveSameFiles(a, b));
  b = a;
  // Changing one character of one hash is enough to differ.
  b.files[1].sha256[0] = '2';
  EXPECT_FALSE(haveSameFiles(a, b));
  b = a;
  b.files.pop_back();
  EXPECT_FALSE(haveSameFiles(a, b));
}

std::string gameFailure(const std::string& pointer, const std::string& value) {
  return failureOf([&] { parseGameDefinition(changed(testing::gameJson(), pointer, value), "game.json"); });
}

TEST(GameDefinition, RulesAndDefaults) {
  // A locale map must include en-US.
  EXPECT_EQ(gameFailure("/locales", R"({"de-DE":"locales/de-de.json"})"), "game.json: locales: the locales need en-US");
  EXPECT_EQ(gameFailure("/locales", R"({"en-us":"locales/en-us.json"})"),
            "game.json: locales.en-us: key must match ^[a-z]{2}-[A-Z]{2}$");
  // Width must lie in 64..640, so 641 is one over.
  EXPECT_EQ(gameFailure("/resolution/width", "641"),
            "game.json: resolution.width: must be at least 64 and at most 640");
  EXPECT_EQ(gameFailure("/resolution/height", "100.5"), "game.json: resolution.height: must be a whole number");
  EXPECT_EQ(gameFailure("/rooms", R"({"Nook":"rooms/nook.json"})"),
            "game.json: rooms.Nook: key must match ^[a-z][a-z0-9-]*$");
  EXPECT_EQ(gameFailure("/title", R"("")"), "game.json: title: must not be empty");
  EXPECT_EQ(gameFailure("/palette", ""), "game.json: palette: is required");

  GameDefinition game = parseGameDefinition(Json::parse(testing::gameJson()), "game.json");
  // gameJson sets no catRoom, and it comes out as "nook", the startRoom.
  EXPECT_EQ(game.catRoom, "nook");
  EXPECT_FALSE(game.cat);
  EXPECT_FALSE(game.world);
  EXPECT_EQ(game.resolution.width, 160);
  Json noLocales = changed(testing::gameJson(), "/locales", "");
  // Locales may be left out entirely, which gives an empty map rather than a failure.
  EXPECT_TRUE(parseGameDefinition(noLocales, "game.json").locales.empty());
}

}  // namespace
}  // namespace nook
