// Starting the content: choose the bundles this device could start (the staged one, the last
// good one, the built-in one), give an update check up to 10 seconds, then load and start the
// candidates in order until one starts. A cached bundle that fails to start is rejected for
// good; when nothing starts the error is "no content on this device starts".
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/bundle_loader.h"
#include "content/content_sources.h"
#include "content/update_check.h"
#include "core/result.h"

namespace nook {

inline constexpr double updateWaitAtStartMs = 10000;

enum class ContentSource { cache, bundle };
const char* nameOf(ContentSource source);  // "cache" or "bundle"

struct ContentCandidate {
  BundleManifest manifest;
  ContentSource source = ContentSource::bundle;
};

// The candidates in the order they are tried: staged, good (each only if eligible), built-in;
// later ones with the same files as an earlier one are dropped.
std::vector<ContentCandidate> candidateList(const ContentSources& sources);

// After a candidate started: it becomes the last good bundle, and the cached candidates that
// failed before it are rejected for good. Cache failures are ignored; no cache, nothing to do.
void recordStarted(ContentCache* cache, const BundleManifest& started, const std::vector<BundleManifest>& failedCached);

// Opens the game with a loaded bundle; throws when it cannot (the runtime's start step).
using BundleStartStep = std::function<void(std::shared_ptr<const LoadedContent> content, ContentSource source)>;
using ReportError = std::function<void(const std::string& message)>;

// The whole start, blocking (call it on a worker thread). Answers the candidate that started;
// throws ContentError "no content on this device starts" when none does.
ContentCandidate startContent(const ContentSources& sources, UpdateChecker& updates, const BundleStartStep& step,
                              const ReportError& report);

// The same start for a single-threaded runtime: the content start runs on a thread of its own;
// the start step is continuation-style (call `finished` with success or the failure, from any
// thread, e.g. after the first frame), and `done` runs on the start's thread with the started
// candidate or the failure. Post both onward to the main thread.
class ContentStarter {
 public:
  using AsyncStartStep = std::function<void(std::shared_ptr<const LoadedContent> content, ContentSource source,
                                            std::function<void(Result<void> verdict)> finished)>;
  using Done = std::function<void(Result<ContentCandidate> started)>;

  ContentStarter(ContentSources sources, UpdateChecker& updates, ReportError report);
  // A start step still waiting counts as failed; then waits for the start's thread.
  ~ContentStarter();
  ContentStarter(const ContentStarter&) = delete;
  ContentStarter& operator=(const ContentStarter&) = delete;

  // One start at a time; a second call while one runs is a programming error.
  void start(AsyncStartStep step, Done done);

 private:
  ContentSources sources_;
  UpdateChecker& updates_;
  ReportError report_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace nook
