// The blocking start sequence and its threaded form.
#include <chrono>
#include <optional>

#include "content/content_start.h"

namespace nook {

// Waits up to updateWaitAtStartMs for an update check seeded with the first candidate's manifest,
// then tries the candidates in list order. Each one is loaded and handed to step, and the first
// that neither throws nor fails step is recorded through recordStarted and returned. A failing
// candidate is reported through report, when set, and the next one is tried.
ContentCandidate startContent(const ContentSources& sources, UpdateChecker& updates, const BundleStartStep& step,
                              const ReportError& report) {
  std::vector<ContentCandidate> first = candidateList(sources);
  std::optional<BundleManifest> current;
  // With no candidates, current stays empty and the check is asked with no manifest.
  if (!first.empty()) current = first.front().manifest;
  // The check goes on in the background after the wait.
  updates.check(current).wait_for(std::chrono::duration<double, std::milli>(updateWaitAtStartMs));

  std::vector<BundleManifest> failedCached;
  // The list is built again after the wait instead of reusing first, which only supplies the
  // manifest the check compares against.
  for (const ContentCandidate& candidate : candidateList(sources)) {
    try {
      auto content = std::make_shared<const LoadedContent>(load(candidate.manifest, sources.files));
      step(content, candidate.source);
    } catch (const std::exception& error) {
      if (report) report(error.what());
      // Only failed cache candidates are collected, and recordStarted receives them together with
      // the winner.
      if (candidate.source == ContentSource::cache) failedCached.push_back(candidate.manifest);
      continue;
    }
    recordStarted(sources.files.cache.get(), candidate.manifest, failedCached);
    return candidate;
  }
  // Reached when the list is empty or every candidate threw.
  throw ContentError("no content on this device starts");
}

ContentStarter::ContentStarter(ContentSources sources, UpdateChecker& updates, ReportError report)
    : sources_(std::move(sources)), updates_(updates), report_(std::move(report)) {}

ContentStarter::~ContentStarter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so a blockingStep waiting on changed_ wakes, sees closing_ and throws
    // instead of blocking the join below.
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ContentStarter::start(AsyncStartStep step, Done done) {
  // Assigning to a joinable std::thread calls std::terminate, so a previous start is joined first.
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread([this, step = std::move(step), done = std::move(done)] {
    // Each attempt waits here for the runtime's verdict on its candidate.
    BundleStartStep blockingStep = [&](std::shared_ptr<const LoadedContent> content, ContentSource source) {
      // Held by shared_ptr so the verdict callback stays valid even if it runs after this attempt
      // has already thrown on closing.
      auto verdict = std::make_shared<std::optional<Result<void>>>();
      step(std::move(content), source, [this, verdict](Result<void> given) {
        {
          std::lock_guard lock(mutex_);
          *verdict = std::move(given);
        }
        changed_.notify_all();
      });
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return verdict->has_value() || closing_; });
      if (!verdict->has_value()) throw ContentError("the content start was stopped");
      // Back inside the start, the refusal is an exception again: the start reports its text.
      if (!(*verdict)->ok()) throw ContentError((*verdict)->error().message);
    };
    Result<ContentCandidate> started = [&]() -> Result<ContentCandidate> {
      try {
        return startContent(sources_, updates_, blockingStep, report_);
      } catch (...) {
        // Whatever startContent throws, including its own failure when no candidate starts,
        // reaches done as an error Result through caughtError.
        return caughtError("an unknown error stopped the boot");
      }
    }();
    done(std::move(started));
  });
}

}  // namespace nook
