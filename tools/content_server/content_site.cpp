// Publishing a bundle as a static tree, and serving that tree with cpp-httplib.
#include "tools/content_server/content_site.h"

#include <chrono>
#include <fstream>
#include <httplib.h>
#include <sstream>
#include <stdexcept>

#include "content/bundle_manifest.h"
#include "content/json_check.h"
#include "content/sha256.h"
#include "shell/content_type.h"
#include "shell/shell_config.h"
#include "tools/content_server/site_files.h"

namespace nook {

namespace {

// Answers none only when the file cannot be opened; callers turn that into a 404 or a
// ContentError. The whole file is held in memory.
std::optional<std::string> readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Missing parent folders are created first, so publishing into an empty site folder works; a
// failed write throws instead of leaving a short file unnoticed.
void writeWhole(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw ContentError(file.string() + ": could not be written");
}

// One file of the site: its content type, gzip when the client takes it, and for a page the
// security headers (the policy names the hashes of the page's own script files).
void serveSiteFile(const std::filesystem::path& root, const httplib::Request& request, httplib::Response& response) {
  // A path that siteFileFor refuses and a file that cannot be read both end in the same 404.
  const std::optional<std::filesystem::path> file = siteFileFor(root, request.path);
  std::optional<std::string> body = file ? readWhole(*file) : std::nullopt;
  if (!body) {
    response.status = 404;
    response.set_content("not found", "text/plain; charset=utf-8");
    return;
  }
  // The type comes from the resolved file, so "/about" answered by about.html is served as
  // text/html.
  const std::string type(contentTypeFor(file->string()));
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("Referrer-Policy", "no-referrer");
  response.set_header("Cache-Control", "no-cache");
  if (type.starts_with("text/html")) {
    std::vector<std::string> scripts;
    for (const std::string& source : scriptSources(*body)) {
      // Relative addresses resolve against the request's folder, as the browser resolves them.
      const std::string address =
          source.starts_with("/") ? source : request.path.substr(0, request.path.rfind('/') + 1) + source;
      // A script that cannot be found or read is skipped, so its hash is absent from the policy
      // and the browser would refuse to run it.
      const std::optional<std::filesystem::path> script = siteFileFor(root, address);
      if (script)
        if (std::optional<std::string> bytes = readWhole(*script)) scripts.push_back(std::move(*bytes));
    }
    response.set_header("Content-Security-Policy", pagePolicy(config::webOrigins(), *body, scripts));
    response.set_header("X-Frame-Options", "DENY");
  }
  // Vary tells caches that the body depends on Accept-Encoding, so a gzip answer is not handed to
  // a client that refused it.
  if (compressible(type) && acceptsGzip(request.get_header_value("Accept-Encoding"))) {
    response.set_header("Content-Encoding", "gzip");
    response.set_header("Vary", "Accept-Encoding");
    response.set_content(gzip(*body), type.c_str());
    return;
  }
  response.set_content(*body, type.c_str());
}

}  // namespace

void publishBundle(const std::filesystem::path& bundleDir, const std::filesystem::path& siteDir,
                   const std::string& publishedAt) {
  std::optional<std::string> manifestText = readWhole(bundleDir / "manifest.json");
  if (!manifestText) throw ContentError((bundleDir / "manifest.json").string() + " is missing");
  // The manifest is parsed and checked before anything is written, so a bad bundle leaves the site
  // folder untouched.
  BundleManifest manifest = parseBundleManifest(parseJsonText(*manifestText, "manifest.json"), "manifest.json");
  // The time is checked before any file is copied, so a bad --published-at also writes nothing.
  if (!patterns::dateTime.matches(publishedAt))
    throw ContentError("the publication time must be an ISO 8601 UTC date-time");

  std::filesystem::path files = siteDir / "api" / "content" / "files";
  for (const BundleFile& file : manifest.files) {
    // Files are stored under their hash, so two entries with the same contents write the same file
    // with the same bytes.
    std::optional<std::string> bytes = readWhole(bundleDir / file.sha256);
    if (!bytes) bytes = readWhole(bundleDir / file.path);
    if (!bytes) throw ContentError(file.path + " is not in " + bundleDir.string());
    // The check uses the manifest's hash, which also names the stored file, so a stored name
    // always matches its contents.
    if (sha256Hex(*bytes) != file.sha256) throw ContentError(file.path + ": checksum mismatch");
    writeWhole(files / file.sha256, *bytes);
  }
  LatestResponse latest{manifest.version, publishedAt, manifest};
  // Written last, so a server never announces a bundle whose files are not all there.
  writeWhole(siteDir / "api" / "content" / "latest", toJson(latest).dump());
}

// cpp-httplib tries GET handlers in the order they are registered, so the two API routes take
// their paths before the catch-all registered last.
ContentSiteServer::ContentSiteServer(std::filesystem::path siteDir)
    : siteDir_(std::move(siteDir)), server_(std::make_unique<httplib::Server>()) {
  std::filesystem::path content = siteDir_ / "api" / "content";
  server_->Get("/api/content/latest", [content](const httplib::Request&, httplib::Response& response) {
    std::optional<std::string> body = readWhole(content / "latest");
    if (!body) {
      response.status = 404;
      return;
    }
    response.set_content(*body, "application/json");
  });
  // Only 64 lowercase hex digits match, so the captured name can be joined to the folder without
  // leaving it; any other path under /api/content/files falls through to the catch-all.
  server_->Get(R"(/api/content/files/([a-f0-9]{64}))",
               [content](const httplib::Request& request, httplib::Response& response) {
                 std::optional<std::string> body = readWhole(content / "files" / request.matches[1].str());
                 if (!body) {
                   response.status = 404;
                   return;
                 }
                 response.set_content(*body, "application/octet-stream");
               });
  // Everything else: the web build and the product pages, with the page security headers.
  server_->Get(R"(/.*)", [root = siteDir_](const httplib::Request& request, httplib::Response& response) {
    serveSiteFile(root, request, response);
  });
}

ContentSiteServer::~ContentSiteServer() { stop(); }

int ContentSiteServer::start(const std::string& host, int port) {
  // bind_to_any_port answers the port it chose, and bind_to_port only succeeds or fails; for
  // example, port 8080 bound gives 8080, a failure gives -1.
  int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
  if (bound < 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  // The thread uses this object, so the destructor's stop() must join it before the server goes
  // away.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // The socket already listens, so early requests wait in its backlog; stop() needs the loop.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return bound;
}

// Blocks the caller; unlike start, it makes no thread, so stop() has nothing to join afterwards.
void ContentSiteServer::run(const std::string& host, int port) {
  if (!server_->listen(host, port)) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
}

// Joins only when start made a thread, so stop() also works after run() or before any start.
void ContentSiteServer::stop() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace nook
