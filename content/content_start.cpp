// Candidate order and what a start leaves in the cache.
#include "content/content_start.h"

#include <algorithm>
#include <cassert>

#include "content/json_check.h"

namespace nook {

const char* nameOf(ContentSource source) { return source == ContentSource::cache ? "cache" : "bundle"; }

namespace {

// Rejecting adds the failed bundle's identity to the rejected list and clears the staged record
// when the staged manifest has the same files, so that bundle is not offered again as staged; if
// addRejected throws, the staged record is left as it is.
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
  // A cached manifest becomes a candidate only when its identity is not rejected, every file's
  // SHA-256 is on this device, and, when a built-in manifest exists, it is newer than the built-in
  // one or has the same files.
  auto consider = [&](const std::optional<BundleManifest>& manifest) {
    if (!manifest) return;
    if (std::find(rejected.begin(), rejected.end(), manifest->identity()) != rejected.end()) return;
    for (const BundleFile& file : manifest->files)
      if (!available.contains(file.sha256)) return;
    if (builtIn && !isNewer(*manifest, *builtIn) && !haveSameFiles(*manifest, *builtIn)) return;
    candidates.push_back({*manifest, ContentSource::cache});
  };
  if (cache) {
    // Staged is considered before good, so a staged bundle is tried first when both are eligible.
    consider(orNone([&] { return readStagedManifest(*cache); }));
    consider(orNone([&] { return readGoodManifest(*cache); }));
  }
  if (builtIn) candidates.push_back({*builtIn, ContentSource::bundle});

  // Only the first candidate with a given file set is kept: a good manifest with the built-in
  // files stays as the cache candidate and the built-in entry is dropped.
  std::vector<ContentCandidate> distinct;
  for (ContentCandidate& candidate : candidates) {
    bool repeated = std::any_of(distinct.begin(), distinct.end(), [&](const ContentCandidate& earlier) {
      return haveSameFiles(earlier.manifest, candidate.manifest);
    });
    if (!repeated) distinct.push_back(std::move(candidate));
  }
  return distinct;
}

void recordStarted(ContentCache* cache, const BundleManifest& started,
                   const std::vector<BundleManifest>& failedCached) {
  if (!cache) return;
  // Each write has its own try, so a failure to record the good bundle or one rejection does not
  // stop the remaining rejections.
  try {
    writeGoodManifest(*cache, started);
  } catch (const ContentError&) {
  }
  for (const BundleManifest& failed : failedCached) {
    try {
      reject(*cache, failed);
    } catch (const ContentError&) {
    }
  }
}

}  // namespace nook
