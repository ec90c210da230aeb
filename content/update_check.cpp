// The update check's steps, and the single-flight thread that runs them.
#include "content/update_check.h"

#include <algorithm>
#include <set>

#include "content/http_fetch.h"
#include "content/json_check.h"
#include "content/sha256.h"

namespace nook {

namespace {

// Runs `read` and turns a ContentError into a value-initialised result (an empty optional, an
// empty vector). A missing or unreadable cache record therefore counts as none, while other
// exceptions still propagate.
template <class Read>
auto orNone(Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const ContentError&) {
    return {};
  }
}

// Step 5: the missing files, each once, in manifest order, through four transfers.
void downloadMissing(const ContentSources& sources, const std::vector<const BundleFile*>& missing, double began,
                     const std::atomic<bool>* stop) {
  // The index of the next file to request. Only the request callback advances it, and it returns
  // none once every file has been handed out.
  std::size_t taken = 0;
  fetchEach(
      parallelDownloads,
      [&]() -> std::optional<HttpRequest> {
        if (taken == missing.size()) return std::nullopt;
        // The deadline is checked before each new request and measured from `began`. It bounds the
        // whole check, not a single file.
        if (sources.now() - began > updateDeadlineMs) throw ContentError("content update ran out of time");
        const BundleFile& file = *missing[taken++];
        if (file.size > maxFileBytes) throw ContentError(file.path + ": too large to download");
        // Files are addressed by their hash. The declared size caps the transfer, and the path
        // serves as the label the completion callback uses to find the entry.
        return HttpRequest{sources.apiBase + "/content/files/" + file.sha256, fileFetchTimeoutMs,
                           static_cast<std::size_t>(file.size), file.path};
      },
      [&](const HttpRequest& request, std::string bytes) {
        // Finds the manifest entry that this finished request was made for by matching its path
        // label.
        const BundleFile& file = **std::find_if(missing.begin(), missing.end(),
                                                [&](const BundleFile* f) { return f->path == request.label; });
        // A file is written under its hash only if it matches both the size and the SHA-256, so
        // the cache never holds bytes that disagree with their name.
        if (bytes.size() != static_cast<std::size_t>(file.size)) throw ContentError(file.path + ": size mismatch");
        if (sha256Hex(bytes) != file.sha256) throw ContentError(file.path + ": checksum mismatch");
        sources.files.cache->writeFile(file.sha256, bytes);
      },
      stop);
}

// Step 8: keep the files of the bundles the cache still names, minus the built-in ones.
void cleanCache(ContentCache& cache, const BundleManifest& staged, const std::optional<BundleManifest>& builtIn) {
  std::set<std::string> keep;
  auto retain = [&](const std::optional<BundleManifest>& manifest) {
    if (manifest)
      for (const BundleFile& file : manifest->files) keep.insert(file.sha256);
  };
  retain(staged);
  // The staged and good manifests are read back from the cache; an unreadable one is skipped, so
  // `staged` alone still keeps the new bundle's files.
  retain(orNone([&] { return readStagedManifest(cache); }));
  retain(orNone([&] { return readGoodManifest(cache); }));
  if (builtIn)
    for (const BundleFile& file : builtIn->files) keep.erase(file.sha256);
  cache.keepOnlyFiles(keep);
}

}  // namespace

std::optional<BundleManifest> runUpdateCheck(const ContentSources& sources,
                                             const std::optional<BundleManifest>& current,
                                             const std::atomic<bool>* stop) {
  // The start time is taken before the first fetch so that the deadline also covers the
  // latest-answer request.
  const double began = sources.now();
  if (sources.apiBase.empty()) throw ContentError("content updates have no server");
  if (!sources.files.cache) throw ContentError("content cache is unavailable");
  ContentCache& cache = *sources.files.cache;

  const std::string latestAddress = sources.apiBase + "/content/latest";
  std::string answer = fetchBytes({latestAddress, latestFetchTimeoutMs, maxLatestAnswerBytes, {}}, stop);
  BundleManifest remote = parseLatestResponse(parseJsonText(answer, latestAddress), latestAddress).manifest;

  std::optional<BundleManifest> staged = orNone([&] { return readStagedManifest(cache); });
  // The newer of the staged bundle and `current` is the one to beat. For example, with current 3
  // and staged 5, a remote 4 is not newer, so the check ends with none.
  const std::optional<BundleManifest>& best = staged && (!current || isNewer(*staged, *current)) ? staged : current;
  // A remote with the same files needs nothing, even under a newer identity.
  if (best && (haveSameFiles(remote, *best) || !isNewer(remote, *best))) return std::nullopt;
  std::vector<BundleIdentity> rejected = orNone([&] { return readRejected(cache); });
  if (std::find(rejected.begin(), rejected.end(), remote.identity()) != rejected.end()) return std::nullopt;

  std::optional<BundleManifest> builtIn = readBuiltInManifest(sources);
  std::set<std::string> available = availableFiles(sources, builtIn);
  std::vector<const BundleFile*> missing;
  // The insert succeeds only for an unseen hash, so files already available and repeated hashes in
  // `remote` are skipped. The pointers stay valid because `remote` is not changed afterwards.
  for (const BundleFile& file : remote.files)
    if (available.insert(file.sha256).second) missing.push_back(&file);  // each hash once
  downloadMissing(sources, missing, began, stop);

  { LoadedContent proof = load(remote, sources.files); }
  writeStagedManifest(cache, remote);
  try {
    cleanCache(cache, remote, builtIn);
  } catch (const ContentError&) {
    // Left-over files only cost space until the next clean-up.
  }
  return remote;
}

UpdateChecker::UpdateChecker(ContentSources sources, std::function<void(const std::string&)> report)
    : sources_(std::move(sources)), report_(std::move(report)) {}

UpdateChecker::~UpdateChecker() {
  // Set before the join so that the running check, which was given &stop_, can end at its next
  // step.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::shared_future<UpdateResult> UpdateChecker::check(std::optional<BundleManifest> current,
                                                      std::function<void(const UpdateResult&)> finished) {
  // The mutex guards running_, latest_ and waiting_.
  std::lock_guard lock(mutex_);
  if (finished) waiting_.push_back(std::move(finished));
  // A joined check keeps its own `current`; the one passed here is ignored, and only `finished` is
  // queued.
  if (running_) return latest_;
  // The previous run may still be setting its promise or calling callbacks after releasing the
  // lock; this waits for them.
  if (thread_.joinable()) thread_.join();  // the previous check has finished its work
  running_ = true;
  // The promise is shared so that the thread owns it whatever the caller does with the future.
  auto promise = std::make_shared<std::promise<UpdateResult>>();
  latest_ = promise->get_future().share();
  thread_ = std::thread([this, current = std::move(current), promise]() mutable { run(std::move(current), promise); });
  return latest_;
}

std::shared_future<UpdateResult> UpdateChecker::currentUpdate() {
  std::lock_guard lock(mutex_);
  // Before any check has started, an already-satisfied future of none is returned.
  if (latest_.valid()) return latest_;
  std::promise<UpdateResult> none;
  none.set_value(std::nullopt);
  return none.get_future().share();
}

void UpdateChecker::run(std::optional<BundleManifest> current, std::shared_ptr<std::promise<UpdateResult>> promise) {
  UpdateResult result;
  try {
    // Any std::exception, not only ContentError, leaves the result as none and reports its
    // message.
    result = runUpdateCheck(sources_, current, &stop_);
  } catch (const std::exception& error) {
    if (report_) report_(error.what());
  }
  std::vector<std::function<void(const UpdateResult&)>> waiting;
  {
    std::lock_guard lock(mutex_);
    // From here on a call to check starts a new run, and its callbacks go into the new waiting
    // list, not this one.
    running_ = false;
    waiting.swap(waiting_);
  }
  // The promise is set and the callbacks run outside the lock, on this thread.
  promise->set_value(result);
  for (const auto& finished : waiting) finished(result);
}

}  // namespace nook
