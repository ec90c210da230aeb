// Candidate order, the start sequence, and its threaded form.
#include "content/content_start.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "content/json_check.h"

namespace nook {

const char* nameOf(ContentSource source) { return source == ContentSource::cache ? "cache" : "bundle"; }

namespace {

template <class Read>
auto orNone(Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const ContentError&) {
    return {};
  }
}

void reject(ContentCache& cache, const BundleManifest& failed) {
  addRejected(cache, failed.identity());
  std::optional<BundleManifest> staged = readStagedManifest(cache);
  if (staged && haveSameFiles(*staged, failed)) writeStagedManifest(cache, std::nullopt);
}

}  // namespace

std::vector<ContentCandidate> candidateList(const ContentSources& sources) {
  std::optional<BundleManifest> builtIn = readBuiltInManifest(sources);
  std::set<std::string> available = availableFiles(sources, builtIn);
  ContentCache* cache = sources.files.cache.get();
  std::vector<BundleIdentity> rejected;
  if (cache) rejected = orNone([&] { return readRejected(*cache); });

  std::vector<ContentCandidate> candidates;
  auto consider = [&](const std::optional<BundleManifest>& manifest) {
    if (!manifest) return;
    if (std::find(rejected.begin(), rejected.end(), manifest->identity()) != rejected.end()) return;
    for (const BundleFile& file : manifest->files)
      if (!available.contains(file.sha256)) return;
    if (builtIn && !isNewer(*manifest, *builtIn) && !haveSameFiles(*manifest, *builtIn)) return;
    candidates.push_back({*manifest, ContentSource::cache});
  };
  if (cache) {
    consider(orNone([&] { return readStagedManifest(*cache); }));
    consider(orNone([&] { return readGoodManifest(*cache); }));
  }
  if (builtIn) candidates.push_back({*builtIn, ContentSource::bundle});

  std::vector<ContentCandidate> distinct;
  for (ContentCandidate& candidate : candidates) {
    bool repeated = std::any_of(distinct.begin(), distinct.end(), [&](const ContentCandidate& earlier) {
      return haveSameFiles(earlier.manifest, candidate.manifest);
    });
    if (!repeated) distinct.push_back(std::move(candidate));
  }
  return distinct;
}

ContentCandidate startContent(const ContentSources& sources, UpdateChecker& updates, const BundleStartStep& step,
                              const ReportError& report) {
  std::vector<ContentCandidate> first = candidateList(sources);
  std::optional<BundleManifest> current;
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
      if (candidate.source == ContentSource::cache) failedCached.push_back(candidate.manifest);
      continue;
    }
    if (ContentCache* cache = sources.files.cache.get()) {
      try {
        writeGoodManifest(*cache, candidate.manifest);
      } catch (const ContentError&) {
      }
      for (const BundleManifest& failed : failedCached) {
        try {
          reject(*cache, failed);
        } catch (const ContentError&) {
        }
      }
    }
    return candidate;
  }
  throw ContentError("no content on this device starts");
}

ContentStarter::ContentStarter(ContentSources sources, UpdateChecker& updates, ReportError report)
    : sources_(std::move(sources)), updates_(updates), report_(std::move(report)) {}

ContentStarter::~ContentStarter() {
  {
    std::lock_guard lock(mutex_);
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
      if (verdict->second) std::rethrow_exception(verdict->second);
    };
    try {
      auto started = std::make_shared<const ContentCandidate>(startContent(sources_, updates_, blockingStep, report_));
      done(std::move(started), nullptr);
    } catch (...) {
      done(nullptr, std::current_exception());
    }
  });
}

}  // namespace nook
