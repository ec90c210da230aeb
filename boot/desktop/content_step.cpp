/*
 * Desktop side of ContentStep: builds the sources (host assets, plus a cache when a data folder is
 * given), one UpdateChecker and a ContentStarter handed that checker, then relays the starter's
 * thread callbacks onto the event loop. The shared `alive` token is reset first in the destructor;
 * every posted task or timer holds only a weak copy and drops or fails its work once it has
 * expired. whenUpdateChecked polls the checker's future on loop timers instead of blocking.
 */
#include "boot/content_step.h"

#include <chrono>
#include <future>

#include "content/content_cache.h"
#include "content/content_start.h"
#include "content/update_check.h"
#include "host/host.h"

namespace nook {

namespace {

// How often the finished update check is looked for: its result is a future, and the loop
// only runs tasks, so it is asked now and then instead of parking a worker on it.
constexpr double updatePollMs = 250;

}  // namespace

struct ContentStep::Parts {
  explicit Parts(EventLoop& loop) : loop(loop) {}
  EventLoop& loop;
  std::unique_ptr<UpdateChecker> updates;
  std::unique_ptr<ContentStarter> starter;
  // Only weak copies of this token leave the struct, so expiry marks the step as destroyed.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

ContentStep::ContentStep(EventLoop& loop, Host& host, const std::string& dataDir, std::string apiBase,
                         std::function<void(const std::string&)> report)
    : parts_(std::make_unique<Parts>(loop)) {
  ContentSources sources;
  sources.files.builtIn = [&host](std::string_view path) { return host.asset(path); };
  if (!dataDir.empty()) sources.files.cache = std::make_shared<ContentCache>(dataDir);
  sources.apiBase = std::move(apiBase);
  parts_->updates = std::make_unique<UpdateChecker>(sources, report);
  parts_->starter = std::make_unique<ContentStarter>(sources, *parts_->updates, std::move(report));
}

ContentStep::~ContentStep() {
  // The token goes first so tasks already queued see it expired; the starter is reset before the
  // checker it was given.
  parts_->alive.reset();
  parts_->starter.reset();
  parts_->updates.reset();
}

void ContentStep::start(Candidate candidate, Finished finished) {
  std::weak_ptr<int> alive = parts_->alive;
  EventLoop& loop = parts_->loop;
  // Runs on the start's thread: the bundle goes to the loop, the verdict comes back from it.
  ContentStarter::AsyncStartStep step = [&loop, candidate, alive](std::shared_ptr<const LoadedContent> content,
                                                                  ContentSource source,
                                                                  std::function<void(Result<void>)> verdict) {
    loop.post([candidate, alive, content = std::move(content), source, verdict = std::move(verdict)] {
      // A bundle arriving after destruction is answered with a failure rather than left
      // unanswered.
      if (alive.expired()) {
        verdict(Error{"the game closed"});
        return;
      }
      candidate(content, nameOf(source), verdict);
    });
  };
  parts_->starter->start(std::move(step),
                         [&loop, finished = std::move(finished), alive](Result<ContentCandidate> started) {
                           // Only success or the error crosses to the loop; the started candidate
                           // itself is dropped.
                           Result<void> outcome = started.ok() ? Result<void>() : Result<void>(started.error());
                           loop.post([finished, alive, outcome = std::move(outcome)] {
                             if (!alive.expired()) finished(outcome);
                           });
                         });
}

void ContentStep::whenUpdateChecked(std::function<void(std::optional<std::string>)> then) {
  std::shared_future<UpdateResult> update = parts_->updates->currentUpdate();
  // No check under way: answered at once, synchronously, not on a later turn.
  if (!update.valid()) {
    then(std::nullopt);
    return;
  }
  // A zero wait only asks for readiness; if not ready, this retries every 250 ms while the step
  // lives.
  if (update.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    parts_->loop.setTimeout(updatePollMs, [this, alive = std::weak_ptr<int>(parts_->alive), then = std::move(then)] {
      if (!alive.expired()) whenUpdateChecked(then);
    });
    return;
  }
  UpdateResult staged = update.get();
  then(staged ? std::optional<std::string>(staged->version) : std::nullopt);
}

}  // namespace nook
