// The blocking start sequence and its threaded form.
#include <chrono>

#include "content/content_start.h"

namespace nook {

// Gives the update check at most updateWaitAtStartMs, then walks the candidates in order, loading
// each one and passing it to step. The first that passes is recorded with recordStarted and
// returned. Each exception is reported when report is set, and the walk skips to the next
// candidate.
ContentCandidate startContent(const ContentSources& sources, UpdateChecker& updates, const BundleStartStep& step,
                              const ReportError& report) {
  std::vector<ContentCandidate> first = candidateList(sources);
  std::optional<BundleManifest> current;
  // With no candidates the check is asked with no current manifest.
  if (!first.empty()) current = first.front().manifest;
  // The check goes on in the background after the wait.
  updates.check(current).wait_for(std::chrono::duration<double, std::milli>(updateWaitAtStartMs));

  std::vector<BundleManifest> failedCached;
  for (const ContentCandidate& candidate : candidateList(sources)) {
    try {
      auto content = std::make_shared<const LoadedContent>(load(candidate.manifest, sources.files));
      step(content, candidate.source);
    } catch (const std::exception& error) {
      if (report) report(error.what());
      // failedCached gathers only cache-sourced failures, for recordStarted to receive beside the
      // winner.
      if (candidate.source == ContentSource::cache) failedCached.push_back(candidate.manifest);
      continue;
    }
    recordStarted(sources.files.cache.get(), candidate.manifest, failedCached);
    return candidate;
  }
  throw ContentError("no content on this device starts");
}

ContentStarter::ContentStarter(ContentSources sources, UpdateChecker& updates, ReportError report)
    : sources_(std::move(sources)), updates_(updates), report_(std::move(report)) {}

ContentStarter::~ContentStarter() {
  {
    std::lock_guard lock(mutex_);
    // Raised under the lock so a wait inside blockingStep ends and throws, letting the join below
    // finish.
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ContentStarter::start(AsyncStartStep step, Done done) {
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread([this, step = std::move(step), done = std::move(done)] {
    // Each attempt waits here for the runtime's verdict on its candidate.
    BundleStartStep blockingStep = [&](std::shared_ptr<const LoadedContent> content, ContentSource source) {
      // first marks that the runtime has answered; a null second means the candidate started.
      auto verdict = std::make_shared<std::pair<bool, std::exception_ptr>>(false, nullptr);
      step(std::move(content), source, [this, verdict](std::exception_ptr failure) {
        {
          std::lock_guard lock(mutex_);
          *verdict = {true, failure};
        }
        changed_.notify_all();
      });
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return verdict->first || closing_; });
      if (!verdict->first) throw ContentError("the content start was stopped");
      // The runtime's own exception resumes here. If it derives from std::exception, startContent
      // reports it and moves on; otherwise it leaves startContent and reaches the catch below.
      if (verdict->second) std::rethrow_exception(verdict->second);
    };
    try {
      auto started = std::make_shared<const ContentCandidate>(startContent(sources_, updates_, blockingStep, report_));
      done(std::move(started), nullptr);
    } catch (...) {
      // On failure done gets a null candidate and the caught exception.
      done(nullptr, std::current_exception());
    }
  });
}

}  // namespace nook
