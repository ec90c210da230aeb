// nook.js / nook.wasm: the front end in a web page. The page (page/index.html) loads the
// program with the built-in bundle; main opens the WebGL 2 canvas, the web host and the game,
// and runs one turn of the game's loop per animation frame. Under automated control (the
// browser's navigator.webdriver) the page's inspection object `nook` speaks to the same
// automation as the desktop's --automation, one request line at a time.
#include <cstdio>
#include <emscripten.h>
#include <exception>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "shell/shell_config.h"
#include "web/music_web.h"
#include "web/page_calls.h"
#include "web/web_host.h"
#include "web/web_surface.h"

namespace {

struct Page {
  std::unique_ptr<nook::platform::Surface> surface;
  std::unique_ptr<nook::web::WebHost> host;
  std::unique_ptr<nook::GameApp> app;
};

Page& page() {
  static Page running;
  return running;
}

void turn() {
  try {
    page().app->step();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "nook: %s\n", error.what());
  }
}

}  // namespace

// clang-format off
EM_JS(int, js_automated, (), { return navigator.webdriver ? 1 : 0; });
// clang-format on

// One request line of the page's inspection object.
extern "C" EMSCRIPTEN_KEEPALIVE void nook_inspect(const char* line) {
  if (page().app) page().app->automationRequest(line);
}

int main() {
  nook::LinkAllowList allow;
  allow.hosts = {std::string(nook::config::productSiteHost), std::string(nook::config::makerHost)};
  Page& running = page();
  running.surface = nook::web::openPageSurface();
  running.host = std::make_unique<nook::web::WebHost>(std::move(allow));

  nook::AppOptions options;
  options.automation = js_automated() != 0;
  options.automationAnswers = [](const std::string& line) { nook::web::page::answerInspection(line); };
  const std::string origin = nook::web::page::origin();
  options.apiBase = origin + "/api";
  options.dataDir = "tern-nook";  // the page's IndexedDB cache (content_cache_web.cpp)
  options.siteUrl = origin;
  options.musicTrack = [](nook::ui::TrackFailed failed) {
    return nook::web::openPageTrack(nook::web::musicTrackAddress, std::move(failed));
  };
  running.app = std::make_unique<nook::GameApp>(*running.surface, *running.host, std::move(options));
  nook::web::page::mounted();
  emscripten_set_main_loop(turn, 0, false);
  return 0;
}
