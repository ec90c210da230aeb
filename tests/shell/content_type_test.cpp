/*
 * Checks that contentTypeFor picks a MIME type from a key's file extension, matched without regard
 * to case, with a UTF-8 charset only on the text types. A key with no extension, an unrecognised
 * one such as .tar.gz, or a dot only in a folder name, as in /dir.d/file, falls back to
 * application/octet-stream, and so does the empty key.
 */
#include "shell/content_type.h"

#include <gtest/gtest.h>

namespace nook {
namespace {

TEST(ContentType, FollowsTheExtensionInAnyCase) {
  struct Case {
    const char* key;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-1a2b.js", "text/javascript; charset=utf-8"},
      {"/site.css", "text/css; charset=utf-8"},
      {"/bundle/manifest.json", "application/json"},
      {"/logo.svg", "image/svg+xml"},
      {"/icon.png", "image/png"},
      {"/og-image.jpg", "image/jpeg"},
      {"/shot.webp", "image/webp"},
      {"/inter.woff2", "font/woff2"},
      {"/inter.woff", "font/woff"},
      {"/assets/music.mp3", "audio/mpeg"},
      {"/robots.txt", "text/plain; charset=utf-8"},
      {"/sitemap.xml", "application/xml"},
      {"/bundle/9f86d081884c7d65", "application/octet-stream"},
      {"/dir.d/file", "application/octet-stream"},
      {"/game/nook.wasm", "application/wasm"},
      {"/site/PHOTO.JPEG", "image/jpeg"},
      {"/Index.HTML", "text/html; charset=utf-8"},
      {"relative/page.html", "text/html; charset=utf-8"},
      {"/archive.tar.gz", "application/octet-stream"},
      {"", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(contentTypeFor(c.key), c.type) << c.key;
}

}  // namespace
}  // namespace nook
