/*
 * Asynchronous GETs through the page are matched to their callbacks by id. fetchBytes gives each
 * request the next id, keeps its callback in a static map, and hands the request to the page. The
 * page later calls nook_fetch_done with that id. The callback is then taken out of the map and run
 * once.
 */
#include "web/page_fetch.h"

#include <cstdlib>
#include <emscripten.h>
#include <map>
#include <string_view>

namespace nook::web {

namespace {

std::map<int, std::function<void(bool, std::string)>>& waiting() {
  static std::map<int, std::function<void(bool, std::string)>> requests;
  return requests;
}

}  // namespace

}  // namespace nook::web

// clang-format off
EM_JS(void, js_fetch_bytes, (int id, const char* url, double timeoutMs, double maxBytes), {
  nookPage.fetchBytes(id, UTF8ToString(url), timeoutMs, maxBytes);
});
// clang-format on

// Called by the page with the answer (a malloc'ed buffer the program frees).
extern "C" EMSCRIPTEN_KEEPALIVE void nook_fetch_done(int id, int ok, char* bytes, int length) {
  auto& requests = nook::web::waiting();
  auto found = requests.find(id);
  // The body is copied out before the buffer is freed. The buffer is freed even when no request
  // waits under this id.
  std::string body(bytes ? std::string_view(bytes, std::size_t(length)) : std::string_view());
  std::free(bytes);
  if (found == requests.end()) return;
  // The callback is taken out and erased before it runs, so it may start new fetches that change
  // the map.
  auto done = std::move(found->second);
  requests.erase(found);
  done(ok != 0, std::move(body));
}

namespace nook::web {

void fetchBytes(const std::string& url, long timeoutMs, std::size_t maxBytes,
                std::function<void(bool ok, std::string bodyOrError)> done) {
  static int lastId = 0;
  const int id = ++lastId;
  waiting().emplace(id, std::move(done));
  js_fetch_bytes(id, url.c_str(), double(timeoutMs), double(maxBytes));
}

}  // namespace nook::web
