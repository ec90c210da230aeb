/*
 * The update steps that need no network. planUpdate checks the sources, parses the server's latest
 * answer and lists the files to fetch; storeDownloaded checks and caches each fetched file;
 * stageUpdate proves the bundle loads, stages it and prunes the cache. The caller runs them in
 * that order and does the fetching between the first step and the last. The later two steps use
 * the cache without checking it again, relying on the check planUpdate made through
 * requireUpdateSources.
 */
#include "content/update_steps.h"

#include <algorithm>
#include <set>

#include "content/json_check.h"
#include "content/sha256.h"

namespace nook {

namespace {

// Step 8: keep the files of the bundles the cache still names, minus the built-in ones.
void cleanCache(ContentCache& cache, const BundleManifest& staged, const std::optional<BundleManifest>& builtIn) {
  // Every bundle the cache still names keeps its files, not only the one staged now.
  std::set<std::string> keep;
  auto retain = [&](const std::optional<BundleManifest>& manifest) {
    if (manifest)
      for (const BundleFile& file : manifest->files) keep.insert(file.sha256);
  };
  retain(staged);
  retain(orNone([&] { return readStagedManifest(cache); }));
  retain(orNone([&] { return readGoodManifest(cache); }));
  if (builtIn)
    for (const BundleFile& file : builtIn->files) keep.erase(file.sha256);
  cache.keepOnlyFiles(keep);
}

}  // namespace

void requireUpdateSources(const ContentSources& sources) {
  if (sources.apiBase.empty()) throw ContentError("content updates have no server");
  if (!sources.files.cache) throw ContentError("content cache is unavailable");
}

std::optional<UpdatePlan> planUpdate(const ContentSources& sources, const std::optional<BundleManifest>& current,
                                     std::string_view latestAnswer, const std::string& latestAddress) {
  requireUpdateSources(sources);
  ContentCache& cache = *sources.files.cache;
  BundleManifest remote = parseLatestResponse(parseJsonText(latestAnswer, latestAddress), latestAddress).manifest;

  std::optional<BundleManifest> staged = orNone([&] { return readStagedManifest(cache); });
  // The newer of the staged bundle and `current` is the one to beat. For example, with current 3
  // and staged 5, a remote 4 is not newer, so there is no plan.
  const std::optional<BundleManifest>& best = staged && (!current || isNewer(*staged, *current)) ? staged : current;
  if (best && (haveSameFiles(remote, *best) || !isNewer(remote, *best))) return std::nullopt;
  std::vector<BundleIdentity> rejected = orNone([&] { return readRejected(cache); });
  if (std::find(rejected.begin(), rejected.end(), remote.identity()) != rejected.end()) return std::nullopt;

  std::optional<BundleManifest> builtIn = readBuiltInManifest(sources);
  std::set<std::string> available = availableFiles(sources, builtIn);
  UpdatePlan plan{remote, {}};
  // The plan holds copies of the entries rather than pointers, so it stays valid apart from the
  // parsed answer.
  for (const BundleFile& file : remote.files)
    if (available.insert(file.sha256).second) plan.missing.push_back(file);  // each hash once
  return plan;
}

void storeDownloaded(const ContentSources& sources, const BundleFile& file, std::string_view bytes) {
  // The size is compared first because it is cheap and catches a truncated transfer before any
  // hashing.
  if (bytes.size() != static_cast<std::size_t>(file.size)) throw ContentError(file.path + ": size mismatch");
  if (sha256Hex(bytes) != file.sha256) throw ContentError(file.path + ": checksum mismatch");
  sources.files.cache->writeFile(file.sha256, bytes);
}

BundleManifest stageUpdate(const ContentSources& sources, const BundleManifest& remote) {
  ContentCache& cache = *sources.files.cache;
  { LoadedContent proof = load(remote, sources.files); }
  writeStagedManifest(cache, remote);
  try {
    // The built-in manifest is read again here because the plan is not passed to this step.
    cleanCache(cache, remote, readBuiltInManifest(sources));
  } catch (const ContentError&) {
    // Left-over files only cost space until the next clean-up.
  }
  return remote;
}

}  // namespace nook
