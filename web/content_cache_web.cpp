// The content cache "tern-nook" in the page's IndexedDB. The page opens the database and reads
// it whole before the program starts (page/nook-page.js), so the cache answers at once as on
// the desktop; every change goes to that copy and on to the database in the background, in the
// order made. A database that did not open, or whose records could not be read, counts as
// unavailable: every call fails and the start goes on with the built-in bundle.
#include <cstdlib>
#include <emscripten.h>

#include "content/content_cache.h"
#include "content/json_check.h"
#include "core/json_read.h"
#include "web/js_text.h"

// clang-format off
EM_JS(int, js_cache_open, (), { return nookPage.cache.open ? 1 : 0; });
EM_JS(char*, js_cache_keys, (), { return nookPage.text(JSON.stringify(Array.from(nookPage.cache.files.keys()))); });
// Answers the file's bytes as a malloc'ed buffer and its length through `length`, or null.
EM_JS(unsigned char*, js_cache_read_file, (const char* key, int* length), {
  const bytes = nookPage.cache.files.get(UTF8ToString(key));
  if (!bytes) return 0;
  const buffer = _malloc(Math.max(1, bytes.length));
  HEAPU8.set(bytes, buffer);
  HEAP32[length >> 2] = bytes.length;
  return buffer;
});
EM_JS(void, js_cache_write_file, (const char* key, const unsigned char* bytes, int length), {
  nookPage.cacheWriteFile(UTF8ToString(key), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, js_cache_keep_only, (const char* keys), { nookPage.cacheKeepOnly(JSON.parse(UTF8ToString(keys))); });
EM_JS(char*, js_cache_read_meta, (const char* key), {
  const value = nookPage.cache.meta.get(UTF8ToString(key));
  return typeof value === "string" ? nookPage.text(value) : 0;
});
// A null text deletes the key.
EM_JS(void, js_cache_write_meta, (const char* key, const char* text), {
  nookPage.cacheWriteMeta(UTF8ToString(key), text ? UTF8ToString(text) : null);
});
// clang-format on

namespace nook {

namespace {

void requireOpen() {
  if (!js_cache_open()) throw ContentError("content cache is unavailable");
}

}  // namespace

ContentCache::ContentCache(std::filesystem::path folder, MillisecondClock now)
    : file_(std::move(folder)), now_(std::move(now)) {}

ContentCache::~ContentCache() = default;

std::vector<std::string> ContentCache::fileKeys() {
  requireOpen();
  std::vector<std::string> keys;
  for (const Json& key : Json::parse(web::taken(js_cache_keys()).value_or("[]")))
    if (key.is_string()) keys.push_back(key.get<std::string>());
  return keys;
}

std::optional<std::string> ContentCache::readFile(std::string_view sha256) {
  requireOpen();
  int length = 0;
  unsigned char* bytes = js_cache_read_file(std::string(sha256).c_str(), &length);
  if (!bytes) return std::nullopt;
  std::string copy(reinterpret_cast<const char*>(bytes), std::size_t(length));
  std::free(bytes);
  return copy;
}

void ContentCache::writeFile(std::string_view sha256, std::string_view bytes) {
  requireOpen();
  js_cache_write_file(std::string(sha256).c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      int(bytes.size()));
}

void ContentCache::keepOnlyFiles(const std::set<std::string>& keep) {
  requireOpen();
  js_cache_keep_only(Json(keep).dump().c_str());
}

std::optional<Json> ContentCache::readMeta(std::string_view key) {
  requireOpen();
  std::optional<std::string> text = web::taken(js_cache_read_meta(std::string(key).c_str()));
  if (!text) return std::nullopt;
  return parseJsonLimited(*text);  // an unreadable record counts as absent
}

void ContentCache::writeMeta(std::string_view key, const std::optional<Json>& value) {
  requireOpen();
  js_cache_write_meta(std::string(key).c_str(), value ? value->dump().c_str() : nullptr);
}

}  // namespace nook
