// The front end as one object the shell starts: it owns the event loop, the worker pool, the
// signal bus and the root view, and with --automation the inspection interface on standard
// input and output. run() is the single-threaded main loop: events, tasks and timers, and one
// frame per display refresh while the window is visible.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace nook {

class Host;

struct AppOptions {
  bool automation = false;  // answer inspection requests on stdin/stdout (JSON lines)
  std::string apiBase;      // the content server's API base
  std::string dataDir;      // the per-user data folder (store file, content cache)
  std::string siteUrl;      // the product web site, "https://host" (about pages, shared link)
};

class GameApp {
 public:
  GameApp(platform::Surface& surface, Host& host, AppOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Runs until the surface reports quit or, with automation, until standard input closes.
  // Answers the exit status (0).
  int run();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace nook
