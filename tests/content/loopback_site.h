// A content site on loopback for the update and start tests: bundles published with the real
// publishing step, served either by the real content server or by a server that misbehaves
// on purpose (slow, missing, wrong or endless answers).
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bundle_fixture.h"
#include "content/content_sources.h"

namespace httplib {
class Server;
}

namespace nook::testing {

// A fresh folder under the build tree for this test.
std::filesystem::path testFolder(const std::string& name);

// Writes the fixture as the built-in bundle is laid out (manifest.json and files by SHA-256).
void writeBundleFolder(const BundleFixture& bundle, const std::filesystem::path& folder);

// A bundle newer than the fixture's default (1.0.3) with one changed file.
BundleFixture newerBundle();

enum class Fault { none, slowLatest, missingLatest, wrongBytes, longerBody, truncatedBody, endlessBody };

class FaultyServer {
 public:
  // Serves the published tree under `site`, spoiling the answers as `fault` says.
  FaultyServer(std::filesystem::path site, Fault fault);
  ~FaultyServer();
  std::string apiBase() const;
  int latestRequests() const { return latestRequests_; }
  int fileRequests() const { return fileRequests_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> latestRequests_{0};
  std::atomic<int> fileRequests_{0};
};

}  // namespace nook::testing
