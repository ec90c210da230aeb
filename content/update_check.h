// The update check: ask the content server for its latest bundle, download the files this
// device lacks (four at a time, every byte checked against its SHA-256), prove the bundle
// loads, and stage it in the cache for the next start (or this one, if it is quick).
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/bundle_manifest.h"
#include "content/content_sources.h"

namespace nook {

inline constexpr long latestFetchTimeoutMs = 2500;
inline constexpr long fileFetchTimeoutMs = 8000;
inline constexpr double updateDeadlineMs = 300000;
inline constexpr int parallelDownloads = 4;
// Bounds on what the server may send: a manifest answer, and any one file (a hostile server
// must not exhaust memory; files are also cut off at their declared size).
inline constexpr std::size_t maxLatestAnswerBytes = 4u << 20;
inline constexpr std::int64_t maxFileBytes = 64 << 20;

// One check with the current manifest (the best this device would start). Answers the manifest
// it staged, or none when the server has nothing newer. Failures throw ContentError (for
// example "content update ran out of time", "<path>: checksum mismatch"). Blocking.
std::optional<BundleManifest> runUpdateCheck(const ContentSources& sources,
                                             const std::optional<BundleManifest>& current,
                                             const std::atomic<bool>* stop = nullptr);

using UpdateResult = std::optional<BundleManifest>;

// Single-flight update checks on a thread of their own. A failed check ends with none; its
// message goes to `report`.
class UpdateChecker {
 public:
  UpdateChecker(ContentSources sources, std::function<void(const std::string& message)> report = {});
  // Stops a running check at its next step and waits for it.
  ~UpdateChecker();
  UpdateChecker(const UpdateChecker&) = delete;
  UpdateChecker& operator=(const UpdateChecker&) = delete;

  // Starts a check, or joins the one running. `finished` (optional) runs on the check's thread
  // with its result; post it to the main thread from there, and do not call back into the
  // checker from it.
  std::shared_future<UpdateResult> check(std::optional<BundleManifest> current,
                                         std::function<void(const UpdateResult&)> finished = {});
  // The most recent check's result; none before any check.
  std::shared_future<UpdateResult> currentUpdate();

 private:
  void run(std::optional<BundleManifest> current, std::shared_ptr<std::promise<UpdateResult>> promise);

  ContentSources sources_;
  std::function<void(const std::string&)> report_;
  std::mutex mutex_;
  bool running_ = false;
  std::shared_future<UpdateResult> latest_;
  std::vector<std::function<void(const UpdateResult&)>> waiting_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace nook
