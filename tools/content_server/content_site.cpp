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

namespace nook {

namespace {

std::optional<std::string> readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeWhole(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw ContentError(file.string() + ": could not be written");
}

}  // namespace

void publishBundle(const std::filesystem::path& bundleDir, const std::filesystem::path& siteDir,
                   const std::string& publishedAt) {
  std::optional<std::string> manifestText = readWhole(bundleDir / "manifest.json");
  if (!manifestText) throw ContentError((bundleDir / "manifest.json").string() + " is missing");
  BundleManifest manifest = parseBundleManifest(parseJsonText(*manifestText, "manifest.json"), "manifest.json");
  if (!patterns::dateTime.matches(publishedAt))
    throw ContentError("the publication time must be an ISO 8601 UTC date-time");

  std::filesystem::path files = siteDir / "api" / "content" / "files";
  for (const BundleFile& file : manifest.files) {
    std::optional<std::string> bytes = readWhole(bundleDir / file.sha256);
    if (!bytes) bytes = readWhole(bundleDir / file.path);
    if (!bytes) throw ContentError(file.path + " is not in " + bundleDir.string());
    if (sha256Hex(*bytes) != file.sha256) throw ContentError(file.path + ": checksum mismatch");
    writeWhole(files / file.sha256, *bytes);
  }
  LatestResponse latest{manifest.version, publishedAt, manifest};
  // Written last, so a server never announces a bundle whose files are not all there.
  writeWhole(siteDir / "api" / "content" / "latest", toJson(latest).dump());
}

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
  server_->Get(R"(/api/content/files/([a-f0-9]{64}))",
               [content](const httplib::Request& request, httplib::Response& response) {
                 std::optional<std::string> body = readWhole(content / "files" / request.matches[1].str());
                 if (!body) {
                   response.status = 404;
                   return;
                 }
                 response.set_content(*body, "application/octet-stream");
               });
}

ContentSiteServer::~ContentSiteServer() { stop(); }

int ContentSiteServer::start(const std::string& host, int port) {
  int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
  if (bound < 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // The socket already listens, so early requests wait in its backlog; stop() needs the loop.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return bound;
}

void ContentSiteServer::run(const std::string& host, int port) {
  if (!server_->listen(host, port)) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
}

void ContentSiteServer::stop() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace nook
