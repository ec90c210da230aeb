// The loopback content site of the update and start tests.
#include "loopback_site.h"

#include <chrono>
#include <fstream>
#include <httplib.h>
#include <sstream>

#include <gtest/gtest.h>

#include "content/sha256.h"
#include "content_test_support.h"

namespace nook::testing {

// Deletes whatever an earlier run left under the build tree's test-data, so each test starts from
// an empty folder.
std::filesystem::path testFolder(const std::string& name) {
  std::filesystem::path folder = std::filesystem::path(NOOK_BINARY_DIR) / "test-data" / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void writeBundleFolder(const BundleFixture& bundle, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "manifest.json") << toJson(bundle.manifest()).dump();
  // Files are stored under the SHA-256 hex of their bytes rather than their bundle path. Each
  // temporary stream is flushed and closed at the end of its statement.
  for (const auto& [path, bytes] : bundle.files) std::ofstream(folder / sha256Hex(bytes), std::ios::binary) << bytes;
}

BundleFixture newerBundle() {
  BundleFixture bundle;
  bundle.version = "1.0.3";
  bundle.createdAt = "2025-06-01T12:00:00.000Z";
  // Changing only the room name is enough to give that file new bytes and so a new hash.
  bundle.files["rooms/nook.json"] = changed(roomJson(), "/name", R"("Nook, repainted")").dump();
  return bundle;
}

namespace {

std::string readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

FaultyServer::FaultyServer(std::filesystem::path site, Fault fault) : server_(std::make_unique<httplib::Server>()) {
  std::filesystem::path content = site / "api" / "content";
  // The counter goes up before any fault handling, so missing and slow requests are counted too.
  // content and fault are captured by value; this is captured for the counters.
  server_->Get("/api/content/latest", [this, content, fault](const httplib::Request&, httplib::Response& response) {
    ++latestRequests_;
    if (fault == Fault::missingLatest) {
      response.status = 404;
      return;
    }
    // Sleeps 3000 ms on the server thread, then answers normally.
    if (fault == Fault::slowLatest) std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    response.set_content(readWhole(content / "latest"), "application/json");
  });
  // The route matches only 64 lower-case hex characters, and that hash is used directly as the
  // file name under files.
  server_->Get(R"(/api/content/files/([a-f0-9]{64}))", [this, content, fault](const httplib::Request& request,
                                                                              httplib::Response& response) {
    ++fileRequests_;
    std::string body = readWhole(content / "files" / request.matches[1].str());
    switch (fault) {
      case Fault::wrongBytes:
        // Flipping bit 0x20 of one byte keeps the length, so the client can catch the change only
        // by checking the content, not the size.
        body[body.size() / 2] ^= 0x20;  // same length, different bytes
        break;
      case Fault::longerBody: body += "!"; break;
      case Fault::truncatedBody:
        // Announces the full length but writes only half. It returns false on the next call, so
        // the connection ends short of the declared length.
        response.set_content_provider(body.size(), "application/octet-stream",
                                      [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                        if (offset > 0) return false;  // hang up half way
                                        sink.write(body.data(), body.size() / 2);
                                        return true;
                                      });
        return;
      case Fault::endlessBody:
        // Chunked transfer with no declared length. It keeps writing 64 KiB blocks for as long as
        // the sink accepts them and never ends by itself.
        response.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
          static const std::string block(65536, 'x');
          return sink.write(block.data(), block.size());
        });
        return;
      default: break;
    }
    response.set_content(body, "application/octet-stream");
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  // Unlike RedirectingServer, the constructor then waits for is_running, so a test's first request
  // cannot race the server start.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FaultyServer::~FaultyServer() {
  // stop() ends listen_after_bind so the join that follows can return.
  server_->stop();
  thread_.join();
}

std::string FaultyServer::apiBase() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }

}  // namespace nook::testing
