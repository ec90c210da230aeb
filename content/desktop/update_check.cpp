// The update check over HTTP, and the single-flight thread that runs it.
#include "content/update_check.h"

#include <algorithm>

#include "content/http_fetch.h"
#include "content/json_check.h"
#include "content/update_steps.h"

namespace nook {

namespace {

// Step 5: the missing files, each once, in manifest order, through four transfers.
void downloadMissing(const ContentSources& sources, const std::vector<const BundleFile*>& missing, double began,
                     const std::atomic<bool>* stop) {
  // Index of the next file to hand out; files go out in the order of missing.
  std::size_t taken = 0;
  fetchEach(
      parallelDownloads,
      [&]() -> std::optional<HttpRequest> {
        if (taken == missing.size()) return std::nullopt;
        // The deadline counts from the start of the whole check and is tested only as each request
        // is handed out; the throw leaves fetchEach.
        if (sources.now() - began > updateDeadlineMs) throw ContentError("content update ran out of time");
        const BundleFile& file = *missing[taken++];
        if (file.size > maxFileBytes) throw ContentError(file.path + ": too large to download");
        // maxBytes is the declared size and label is the path, so an oversized answer fails as
        // that path's size mismatch.
        return HttpRequest{sources.apiBase + "/content/files/" + file.sha256, fileFetchTimeoutMs,
                           static_cast<std::size_t>(file.size), file.path};
      },
      [&](const HttpRequest& request, std::string bytes) {
        // The label carries the path back, which identifies the file this answer belongs to.
        const BundleFile& file = **std::find_if(missing.begin(), missing.end(),
                                                [&](const BundleFile* f) { return f->path == request.label; });
        storeDownloaded(sources, file, bytes);
      },
      stop);
}

}  // namespace

// Fetches the latest manifest, lets planUpdate decide whether an update is needed, downloads the
// files it lacks and stages the result; nullopt means there is nothing to update.
std::optional<BundleManifest> runUpdateCheck(const ContentSources& sources,
                                             const std::optional<BundleManifest>& current,
                                             const std::atomic<bool>* stop) {
  const double began = sources.now();
  requireUpdateSources(sources);
  const std::string latestAddress = sources.apiBase + "/content/latest";
  std::string answer = fetchBytes({latestAddress, latestFetchTimeoutMs, maxLatestAnswerBytes, {}}, stop);
  std::optional<UpdatePlan> plan = planUpdate(sources, current, answer, latestAddress);
  if (!plan) return std::nullopt;
  std::vector<const BundleFile*> missing;
  // Pointers into plan, which outlives the downloads.
  for (const BundleFile& file : plan->missing) missing.push_back(&file);
  downloadMissing(sources, missing, began, stop);
  return stageUpdate(sources, plan->remote);
}

UpdateChecker::UpdateChecker(ContentSources sources, std::function<void(const std::string&)> report)
    : sources_(std::move(sources)), report_(std::move(report)) {}

UpdateChecker::~UpdateChecker() {
  // A running check's fetchEach sees stop_ at its next round and throws, so the join does not wait
  // for the whole download.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

// Single-flight: while a check runs, callers get the same future and their current is ignored. A
// finished callback is queued for whichever run completes next.
std::shared_future<UpdateResult> UpdateChecker::check(std::optional<BundleManifest> current,
                                                      std::function<void(const UpdateResult&)> finished) {
  std::lock_guard lock(mutex_);
  if (finished) waiting_.push_back(std::move(finished));
  if (running_) return latest_;
  if (thread_.joinable()) thread_.join();  // the previous check has finished its work
  running_ = true;
  auto promise = std::make_shared<std::promise<UpdateResult>>();
  latest_ = promise->get_future().share();
  thread_ = std::thread([this, current = std::move(current), promise]() mutable { run(std::move(current), promise); });
  return latest_;
}

// Before any check, answers an already-ready empty result.
std::shared_future<UpdateResult> UpdateChecker::currentUpdate() {
  std::lock_guard lock(mutex_);
  if (latest_.valid()) return latest_;
  std::promise<UpdateResult> none;
  none.set_value(std::nullopt);
  return none.get_future().share();
}

void UpdateChecker::run(std::optional<BundleManifest> current, std::shared_ptr<std::promise<UpdateResult>> promise) {
  UpdateResult result;
  try {
    result = runUpdateCheck(sources_, current, &stop_);
  } catch (const std::exception& error) {
    // A failed check is only reported; its future still resolves with the default result.
    if (report_) report_(error.what());
  }
  std::vector<std::function<void(const UpdateResult&)>> waiting;
  {
    std::lock_guard lock(mutex_);
    running_ = false;
    // running_ is cleared and the callbacks are taken under the lock; they then run outside it on
    // this thread, after the future is set.
    waiting.swap(waiting_);
  }
  promise->set_value(result);
  for (const auto& finished : waiting) finished(result);
}

}  // namespace nook
