/*
 * Runs the content update as a chain of fetch callbacks, shared through one Run. check starts a
 * Run when none is open, or joins it. The Run fetches the latest manifest, plans which files are
 * missing, and downloads them a bounded number at a time. When every download is stored, it stages
 * the bundle. fail and finish close the Run once and answer every waiter.
 */
#include "web/update_check_web.h"

#include <stdexcept>

#include "content/json_check.h"
#include "content/update_check.h"
#include "content/update_steps.h"
#include "web/page_fetch.h"

namespace nook::web {

// Shared by the owner and every pending callback, so answers that arrive late still find it.
struct PageUpdateCheck::Run {
  bool finished = false;
  std::optional<std::string> staged;
  std::vector<std::function<void(std::optional<std::string>)>> waiting;
  // Downloads still to start and still running; the first failure ends the run.
  std::vector<BundleFile> missing;
  std::size_t next = 0;
  int running = 0;
  std::optional<BundleManifest> remote;
  double began = 0;

  // Runs at most once. The waiters are swapped out before they run, so one that adds a new waiter
  // does not change the list being walked.
  void finish(std::optional<std::string> version) {
    if (finished) return;
    finished = true;
    staged = std::move(version);
    for (auto& then : std::exchange(waiting, {})) then(staged);
  }
};

PageUpdateCheck::PageUpdateCheck(EventLoop& loop, const ContentSources& sources,
                                 std::function<void(const std::string&)> report)
    : loop_(loop), sources_(sources), report_(std::move(report)) {}

PageUpdateCheck::~PageUpdateCheck() {
  if (run_) run_->finished = true;  // answers still on their way find the run closed
}

void PageUpdateCheck::check(std::optional<BundleManifest> current, double waitMs, std::function<void()> waited) {
  // The finishing run and the timer both call release. The shared holder empties itself on the
  // first call, so waited runs once.
  auto once = std::make_shared<std::function<void()>>(std::move(waited));
  auto release = [once] {
    if (*once) std::exchange(*once, nullptr)();
  };
  if (!run_ || run_->finished) {
    run_ = std::make_shared<Run>();
    run_->began = sources_.now();
    std::shared_ptr<Run> run = run_;
    const ContentSources& sources = sources_;
    auto report = report_;
    // Reports the message and closes the run with no version. It does nothing once the run has
    // finished, so only the first failure is reported.
    auto fail = [run, report](const std::string& message) {
      if (run->finished) return;
      if (report) report(message);
      run->finish(std::nullopt);
    };
    try {
      requireUpdateSources(sources);
    } catch (const std::exception& error) {
      fail(error.what());
    }
    if (!run->finished) {
      // Starts downloads until four run; the last one to end stages the bundle.
      auto pump = std::make_shared<std::function<void()>>();
      *pump = [run, &sources, fail, pump] {
        if (run->finished) return;
        // Starts downloads in order until parallelDownloads are running or none are left to start.
        while (run->running < parallelDownloads && run->next < run->missing.size()) {
          const BundleFile file = run->missing[run->next++];
          // The deadline is checked before each download starts, not while downloads run.
          if (sources.now() - run->began > updateDeadlineMs) return fail("content update ran out of time");
          if (file.size > maxFileBytes) return fail(file.path + ": too large to download");
          ++run->running;
          fetchBytes(sources.apiBase + "/content/files/" + file.sha256, fileFetchTimeoutMs, std::size_t(file.size),
                     [run, &sources, fail, pump, file](bool ok, std::string body) {
                       --run->running;
                       if (run->finished) return;
                       // A known-size file is fetched with its size as the bound. The fetch's
                       // "answer is larger" failure therefore means the file does not have the
                       // size the manifest gives.
                       if (!ok)
                         return fail(file.size >= 0 && body.find("answer is larger") != std::string::npos
                                         ? file.path + ": size mismatch"
                                         : body);
                       try {
                         storeDownloaded(sources, file, body);
                       } catch (const std::exception& error) {
                         return fail(error.what());
                       }
                       (*pump)();
                     });
        }
        // Reached by the first pump when nothing is missing, or by the pump that follows the last
        // stored download.
        if (run->running == 0 && run->next == run->missing.size()) {
          try {
            run->finish(stageUpdate(sources, *run->remote).version);
          } catch (const std::exception& error) {
            fail(error.what());
          }
        }
      };
      const std::string latest = sources.apiBase + "/content/latest";
      fetchBytes(latest, latestFetchTimeoutMs, maxLatestAnswerBytes,
                 [run, &sources, fail, pump, latest, current](bool ok, std::string body) {
                   if (run->finished) return;
                   if (!ok) return fail(body);
                   try {
                     std::optional<UpdatePlan> plan = planUpdate(sources, current, body, latest);
                     // No plan means nothing to update. The run closes with no version and nothing
                     // is reported.
                     if (!plan) return run->finish(std::nullopt);
                     run->remote = plan->remote;
                     run->missing = std::move(plan->missing);
                   } catch (const std::exception& error) {
                     return fail(error.what());
                   }
                   (*pump)();
                 });
    }
  }
  // A run that failed before any fetch, or finished earlier, releases the caller at once.
  if (run_->finished) {
    release();
    return;
  }
  run_->waiting.push_back([release](std::optional<std::string>) { release(); });
  loop_.setTimeout(waitMs, release);
}

void PageUpdateCheck::whenFinished(std::function<void(std::optional<std::string>)> then) {
  // With no check ever started, the answer is none, given at once.
  if (!run_) return then(std::nullopt);
  if (run_->finished) return then(run_->staged);
  run_->waiting.push_back(std::move(then));
}

}  // namespace nook::web
