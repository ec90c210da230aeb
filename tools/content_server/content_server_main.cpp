// nook-content-server: publish a bundle as a static site tree, or serve such a tree together
// with the web build and the product pages found in it (see content_site.h).
//   nook-content-server publish BUNDLE_DIR SITE_DIR [--published-at DATE-TIME]
//   nook-content-server serve SITE_DIR [--port N] [--host ADDRESS]
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "tools/content_server/content_site.h"

namespace {

constexpr const char* usage =
    "usage: nook-content-server publish BUNDLE_DIR SITE_DIR [--published-at 2025-01-01T00:00:00Z]\n"
    "       nook-content-server serve SITE_DIR [--port 8080] [--host 127.0.0.1]\n";

std::string nowUtc() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The value after `flag`, or `fallback`.
std::string option(const std::vector<std::string>& args, const std::string& flag, const std::string& fallback) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == flag) return args[i + 1];
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 3 && args[0] == "publish") {
      nook::publishBundle(args[1], args[2], option(args, "--published-at", nowUtc()));
      return 0;
    }
    if (args.size() >= 2 && args[0] == "serve") {
      std::string host = option(args, "--host", "127.0.0.1");
      int port = std::stoi(option(args, "--port", "8080"));
      nook::ContentSiteServer server(args[1]);
      // Port 0 picks a free one; the line names the port bound, for scripts that start us.
      const int bound = server.start(host, port);
      std::printf("serving %s on http://%s:%d/ (content under /api)\n", args[1].c_str(), host.c_str(), bound);
      std::fflush(stdout);
      for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "nook-content-server: %s\n", error.what());
    return 1;
  }
  std::fputs(usage, stderr);
  return 2;
}
