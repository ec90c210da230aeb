// The content server's two halves. Publishing turns a bundle into a static tree,
// "api/content/latest" and "api/content/files/<sha256>", that any web server or CDN can serve
// as it is. Serving answers the same two endpoints from such a tree over HTTP, for development
// and tests (loopback by default), and every other file of the tree (the web build under
// /game/, the product pages) with its content type, gzip when the client takes it, and the
// page security headers (site_files.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace nook {

// Reads BUNDLE_DIR/manifest.json and every file it lists (BUNDLE_DIR/<sha256> as the built-in
// bundle is laid out, else BUNDLE_DIR/<path>), checks each against its SHA-256, and writes the
// tree under `siteDir`. `publishedAt` is the latest answer's date-time. Throws ContentError.
void publishBundle(const std::filesystem::path& bundleDir, const std::filesystem::path& siteDir,
                   const std::string& publishedAt);

class ContentSiteServer {
 public:
  explicit ContentSiteServer(std::filesystem::path siteDir);
  ~ContentSiteServer();  // stops serving
  ContentSiteServer(const ContentSiteServer&) = delete;
  ContentSiteServer& operator=(const ContentSiteServer&) = delete;

  // Binds `host`:`port` (0 picks a free port) and serves on a thread of its own; answers the
  // port, or throws std::runtime_error when the address cannot be bound.
  int start(const std::string& host = "127.0.0.1", int port = 0);
  // Serves on the calling thread until stopped.
  void run(const std::string& host, int port);
  void stop();

 private:
  std::filesystem::path siteDir_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
};

}  // namespace nook
