/*
 * Tests how the content security policy string is built and how the asset server attaches it to
 * responses. contentSecurityPolicy joins fixed directives with script hashes, an optional style
 * nonce and the allowed origins. scriptHashSource and inlineScripts produce the hashes for a
 * page's scripts, and freshNonce gives a per-response value. AssetServer combines these over a
 * compressed table of pages: HTML gets the policy and other files go out without it.
 */
#include "shell/security_policy.h"

#include <gtest/gtest.h>

#include "shell/asset_server.h"
#include "tests/shell/compressed_table.h"

namespace nook {
namespace {

// Both origins are appended, in this order, to the end of connect-src in every expected policy
// below.
const WebOrigins origins{"https://nookhush.example", "https://maker.example"};

TEST(SecurityPolicy, DirectivesInOrder) {
  // The expected string fixes the directive order; the nonce goes only into style-src and the
  // hashes only into script-src.
  EXPECT_EQ(contentSecurityPolicy(origins, {"'sha256-AAA='"}, "n0nce"),
            "default-src 'self'; img-src 'self' data: blob:; font-src 'self' data:; media-src 'self' data: blob:; "
            "style-src 'self' 'unsafe-inline' 'nonce-n0nce'; script-src 'self' 'sha256-AAA='; "
            "worker-src 'self' blob:; connect-src 'self' ipc: http://ipc.localhost https://nookhush.example "
            "https://maker.example");
  // With no hashes and an empty nonce, both sources are left out entirely rather than written as
  // empty tokens, so each directive ends right after its last fixed source.
  EXPECT_NE(contentSecurityPolicy(origins, {}, "").find("style-src 'self' 'unsafe-inline'; script-src 'self';"),
            std::string::npos);
}

TEST(SecurityPolicy, ScriptHashIsBase64OfSha256) {
  // printf 'alert(1)' | openssl dgst -sha256 -binary | base64
  EXPECT_EQ(scriptHashSource("alert(1)"), "'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI='");
}

TEST(SecurityPolicy, InlineScriptsAreThoseWithoutSource) {
  // The page mixes cases the parser must tell apart: an uppercase tag still counts, and "src" as
  // an attribute value does not make a script external. A <scripts> element is not a script, and a
  // src attribute after a newline does mark a script as external.
  const std::string page =
      "<script src=\"/a.js\"></script><SCRIPT>one()</SCRIPT><script type=module data-x=\"src\">two()</script>"
      "<scripts>no</scripts><script\nsrc=/b.js></script><script async>three()</script>";
  const auto scripts = inlineScripts(page);
  // Only the three bodies without a src attribute come back, in document order.
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[0], "one()");
  EXPECT_EQ(scripts[1], "two()");
  EXPECT_EQ(scripts[2], "three()");
}

TEST(SecurityPolicy, FreshNoncesDiffer) {
  const auto a = freshNonce(), b = freshNonce();
  // Each nonce is 24 characters, and two calls in a row must not give the same value.
  EXPECT_EQ(a.size(), 24u);
  EXPECT_NE(a, b);
}

// Built once behind a function-local static and shared by the AssetServer tests. It holds a
// landing page with one inline script, a game page whose style carries a placeholder nonce and
// loads an external module, and two non-HTML files.
const testing::CompressedTable& pages() {
  static const testing::CompressedTable table({
      {"/index.html", "<p>home</p><script>count()</script>"},
      {"/game/index.html",
       "<style nonce=\"__NOOK_STYLE_NONCE__\">body{}</style><script type=module src=\"/assets/game.js\"></script>"},
      {"/assets/game.js", "alert(1)"},
      {"/bundle/manifest.json", "{}"},
  });
  return table;
}

TEST(AssetServer, GamePageGetsAFreshStyleNonceAndTheScriptHashes) {
  const AssetServer server(pages().table(), origins);
  // The second argument is this response's nonce; it replaces the placeholder in the stored page
  // and appears in style-src.
  const auto response = server.serve("/game/index.html", "abc123");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.contentType, "text/html; charset=utf-8");
  EXPECT_NE(response.body.find("nonce=\"abc123\""), std::string::npos);
  EXPECT_EQ(response.body.find("__NOOK_STYLE_NONCE__"), std::string::npos);
  // The script hash expected here is the one for "alert(1)", the body of the external
  // /assets/game.js, even though the game page itself has no inline script.
  EXPECT_NE(response.contentSecurityPolicy.find("style-src 'self' 'unsafe-inline' 'nonce-abc123';"), std::string::npos);
  EXPECT_NE(
      response.contentSecurityPolicy.find("script-src 'self' 'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI=';"),
      std::string::npos);
}

TEST(AssetServer, LandingPageAddsItsInlineScriptHashButNoNonce) {
  const AssetServer server(pages().table(), origins);
  // An unknown path falls back to /index.html, as response.key shows.
  const auto response = server.serve("/nowhere/", "abc123");
  EXPECT_EQ(response.key, "/index.html");
  EXPECT_NE(response.contentSecurityPolicy.find(scriptHashSource("count()")), std::string::npos);
  // The landing page has no nonce placeholder, so no nonce source is added even though one is
  // passed in.
  EXPECT_EQ(response.contentSecurityPolicy.find("nonce-"), std::string::npos);
}

TEST(AssetServer, OtherFilesCarryNoPolicyAndMissingOnesAreNotFound) {
  const AssetServer server(pages().table(), origins);
  const auto manifest = server.serve("/bundle/manifest.json", "n");
  EXPECT_EQ(manifest.body, "{}");
  EXPECT_EQ(manifest.contentType, "application/json");
  // A JSON file gets its own content type and an empty policy.
  EXPECT_TRUE(manifest.contentSecurityPolicy.empty());

  const testing::CompressedTable bare(std::map<std::string, std::string>{{"/a.txt", "a"}, {"/SHOUT.HTML", "<p>"}});
  // The content type is chosen from the extension without regard to case, so .HTML is served as
  // HTML and gets the policy.
  const auto shouted = AssetServer(bare.table(), origins).serve("/SHOUT.HTML", "n");
  EXPECT_EQ(shouted.contentType, "text/html; charset=utf-8");
  EXPECT_FALSE(shouted.contentSecurityPolicy.empty()) << "every page served as HTML carries the policy";

  // In this table, which has no /index.html, an unknown path gives a 404 with a short plain body.
  const auto missing = AssetServer(bare.table(), origins).serve("/b.txt", "n");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "not found");
}

}  // namespace
}  // namespace nook
