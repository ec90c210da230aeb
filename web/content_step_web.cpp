// The content step of the page: the same candidates, loading and bookkeeping as the desktop's
// content start, as asynchronous steps on the page's one thread instead of a thread that waits.
// Each candidate is loaded in a loop task of its own, so the page shows its boot screen while
// the bundle loads; the start step's verdict arrives later, after the room's first frame.
#include <stdexcept>

#include "boot/content_step.h"
#include "content/content_cache.h"
#include "content/content_start.h"
#include "host/host.h"
#include "web/update_check_web.h"

namespace nook {

struct ContentStep::Parts {
  EventLoop& loop;
  ContentSources sources;
  std::function<void(const std::string&)> report;
  std::unique_ptr<web::PageUpdateCheck> updates;
  std::shared_ptr<int> alive = std::make_shared<int>(0);

  // Tries candidates[index] and, when it fails, the ones after it.
  void tryFrom(std::vector<ContentCandidate> candidates, std::size_t index, std::vector<BundleManifest> failedCached,
               Candidate candidate, Finished finished) {
    if (index >= candidates.size()) {
      finished(Error{"no content on this device starts"});
      return;
    }
    const ContentCandidate& tried = candidates[index];
    auto failed = [this, candidates, index, failedCached, candidate, finished](const std::string& message) mutable {
      if (report) report(message);
      if (candidates[index].source == ContentSource::cache) failedCached.push_back(candidates[index].manifest);
      tryFrom(std::move(candidates), index + 1, std::move(failedCached), std::move(candidate), std::move(finished));
    };
    std::shared_ptr<const LoadedContent> content;
    try {
      content = std::make_shared<const LoadedContent>(load(tried.manifest, sources.files));
    } catch (const std::exception& error) {
      failed(error.what());
      return;
    }
    std::weak_ptr<int> living = alive;
    candidate(content, nameOf(tried.source),
              [this, living, failed, manifest = tried.manifest, failedCached, finished](Result<void> verdict) mutable {
                if (living.expired()) return;
                if (!verdict.ok()) {
                  failed(verdict.error().message);
                  return;
                }
                recordStarted(sources.files.cache.get(), manifest, failedCached);
                finished(Result<void>());
              });
  }
};

ContentStep::ContentStep(EventLoop& loop, Host& host, const std::string& dataDir, std::string apiBase,
                         std::function<void(const std::string&)> report)
    : parts_(std::make_unique<Parts>(Parts{loop, {}, std::move(report), nullptr})) {
  parts_->sources.files.builtIn = [&host](std::string_view path) { return host.asset(path); };
  if (!dataDir.empty()) parts_->sources.files.cache = std::make_shared<ContentCache>(dataDir);
  parts_->sources.apiBase = std::move(apiBase);
  parts_->updates = std::make_unique<web::PageUpdateCheck>(loop, parts_->sources, parts_->report);
}

ContentStep::~ContentStep() = default;

// The update check gets up to 10 seconds before the first candidate loads, as on the desktop;
// it goes on in the background after that.
void ContentStep::start(Candidate candidate, Finished finished) {
  std::vector<ContentCandidate> first = candidateList(parts_->sources);
  std::optional<BundleManifest> current;
  if (!first.empty()) current = first.front().manifest;
  std::weak_ptr<int> living = parts_->alive;
  parts_->updates->check(current, updateWaitAtStartMs, [this, living, candidate, finished] {
    if (living.expired()) return;
    parts_->tryFrom(candidateList(parts_->sources), 0, {}, candidate, finished);
  });
}

void ContentStep::whenUpdateChecked(std::function<void(std::optional<std::string>)> then) {
  parts_->updates->whenFinished(std::move(then));
}

}  // namespace nook
