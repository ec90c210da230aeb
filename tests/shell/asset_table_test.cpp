/*
 * Checks the shell's asset table in three layers: read() for exact keys, normaliseRequestPath for
 * raw request paths, and resolveRequest, which maps a request to a stored key with fallbacks. Most
 * tests use small tables built in memory by CompressedTable, so each case controls exactly which
 * keys exist. AssetTableSource normalises its requests as resolveRequest does, but a miss stays a
 * miss. The last test reads the table built into the program and checks that its entries are
 * sorted.
 */
#include "shell/asset_table.h"

#include <gtest/gtest.h>

#include "tests/shell/compressed_table.h"

namespace nook {
namespace {

// Built once, on first use, as a function-local static and shared by the tests. It includes
// /index.html, which is the landing page the fallback cases depend on.
const testing::CompressedTable& site() {
  static const testing::CompressedTable table({
      {"/index.html", "landing"},
      {"/privacy/index.html", "privacy"},
      {"/support/index.html", "support"},
      {"/about.html", "about"},
      {"/bundle/manifest.json", "{\"version\":1}"},
      {"/game/index.html", "game"},
  });
  return table;
}

// read() does no normalisation of its own. It answers only keys that match byte for byte and
// returns nullopt for anything else.
TEST(AssetTable, ExactLookupDecompresses) {
  EXPECT_EQ(site().table().read("/bundle/manifest.json"), "{\"version\":1}");
  EXPECT_EQ(site().table().read("/bundle/missing.json"), std::nullopt);
  EXPECT_EQ(site().table().read("bundle/manifest.json"), std::nullopt) << "keys are exact";
}

// The query and fragment are cut off first, then escapes are decoded once, then segments are
// resolved. So %2e%2e climbs like "..", but %252e decodes only to the literal text "%2e" and
// stays. A ".." above the root is dropped rather than refused, a malformed escape is kept as
// written, and a trailing slash is removed except on the root.
TEST(AssetTable, NormalisesRequestPaths) {
  struct Case {
    const char* request;
    const char* path;
  } cases[] = {
      {"", "/"},
      {"/", "/"},
      {"//bundle///manifest.json", "/bundle/manifest.json"},
      {"bundle/manifest.json", "/bundle/manifest.json"},
      {"/./bundle/./manifest.json", "/bundle/manifest.json"},
      {"/../../etc/passwd", "/etc/passwd"},
      {"/bundle/../../../privacy/", "/privacy"},
      {"/%2e%2e/%2E%2E/etc/passwd", "/etc/passwd"},
      {"/privacy%2Findex.html", "/privacy/index.html"},
      {"/%252e%252e/x", "/%2e%2e/x"},
      {"/game/index.html?locale=de#top", "/game/index.html"},
      {"/bad%zzescape%", "/bad%zzescape%"},
      {"/..\\..\\secret", "/..\\..\\secret"},
      // An overlong "." (0xc0 0xae) is no dot: it stays a name of its own and climbs nothing.
      {"/%c0%ae%c0%ae/%c0%ae%c0%ae/etc/passwd", "/\xc0\xae\xc0\xae/\xc0\xae\xc0\xae/etc/passwd"},
      {"/%c0%2e%c0%2e/x", "/\xc0.\xc0./x"},
      // An encoded backslash is a byte of a name, never a separator.
      {"/..%5c..%5csecret", "/..\\..\\secret"},
      {"/%5c%5cevil.test%5cshare", "/\\\\evil.test\\share"},
      // An encoded "?" or "#" is part of the name, decoded after the query was cut off.
      {"/game/index.html%3flocale=de", "/game/index.html?locale=de"},
      {"/game/index.html%23top", "/game/index.html#top"},
      // Matrix parameters are not stripped: ";" is a byte of the name.
      {"/game/index.html;jsessionid=1", "/game/index.html;jsessionid=1"},
      {"/bundle/..;/..;/etc/passwd", "/bundle/..;/..;/etc/passwd"},
  };
  for (const auto& c : cases) EXPECT_EQ(normaliseRequestPath(c.request), c.path) << c.request;
}

// A path that is not a key is tried as a folder index and as an .html file. Anything else gets the
// landing page. For example, "/../../../../etc/passwd" normalises to /etc/passwd, which is not a
// key, so it resolves to /index.html.
TEST(AssetTable, RequestsFallBackToHtmlIndexAndLandingPage) {
  struct Case {
    const char* request;
    const char* key;
  } cases[] = {
      {"/game/index.html", "/game/index.html"},
      {"/privacy/", "/privacy/index.html"},
      {"/privacy", "/privacy/index.html"},
      {"/about", "/about.html"},
      {"/", "/index.html"},
      {"/no/such/page", "/index.html"},
      {"/../../../../etc/passwd", "/index.html"},
      {"/%2e%2e%2f%2e%2e%2fetc%2fpasswd", "/index.html"},
      {"/%00/index.html", "/index.html"},
      {"/game/index.html%3flocale=de", "/index.html"},
      {"/game/index.html;jsessionid=1", "/index.html"},
      {"/%c0%ae%c0%ae/game/index.html", "/index.html"},
      {"/game%5cindex.html", "/index.html"},
      {"/%252e%252e/game", "/index.html"},
      {"/privacy%253f", "/index.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveRequest(site().table(), c.request), c.key) << c.request;
}

// The landing fallback applies only when /index.html is in the table. Without it a miss gives
// nullopt, while an exact hit still resolves.
TEST(AssetTable, WithoutLandingPageAMissingPathIsNotFound) {
  const testing::CompressedTable bare(std::map<std::string, std::string>{{"/bundle/manifest.json", "{}"}});
  EXPECT_EQ(resolveRequest(bare.table(), "/elsewhere"), std::nullopt);
  EXPECT_EQ(resolveRequest(bare.table(), "/bundle/manifest.json"), "/bundle/manifest.json");
}

// Front-end reads normalise the path, so "//bundle/./manifest.json" finds the manifest. A miss
// still returns nullopt instead of the landing page's HTML.
TEST(AssetTable, FrontEndReadsNeverFallBack) {
  const AssetTableSource source(site().table());
  EXPECT_EQ(source.read("//bundle/./manifest.json"), "{\"version\":1}");
  EXPECT_EQ(source.read("/bundle/0123abcd"), std::nullopt) << "a missing bundle file is not answered with a page";
}

// Corrupt input is reported as std::runtime_error rather than as an empty or partial result.
TEST(AssetTable, BrokenCompressedBytesAreAnError) {
  EXPECT_THROW(decompressBrotli("not brotli at all", 40), std::runtime_error);
}

// Every listed site page must be present and start as an HTML document. The entries must be in
// strictly ascending key order, so no key appears twice.
TEST(EmbeddedAssetTable, HoldsTheProductSitePages) {
  const auto& table = AssetTable::embedded();
  for (const char* key : {"/index.html", "/privacy/index.html", "/support/index.html", "/legal/index.html"}) {
    const auto page = table.read(key);
    ASSERT_TRUE(page) << key;
    EXPECT_NE(page->find("<!doctype html>"), std::string::npos) << key;
  }
  for (std::size_t i = 1; i < table.entries().size(); ++i)
    EXPECT_LT(table.entries()[i - 1].key, table.entries()[i].key);
}

}  // namespace
}  // namespace nook
