// The steps of an update check that need no network, shared by every way of fetching: what the
// latest answer asks for, checking and keeping each downloaded file, and staging the new bundle
// once it loads. The fetching itself (HTTP on a thread, or the page's fetch) is the caller's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/bundle_manifest.h"
#include "content/content_sources.h"

namespace nook {

struct UpdatePlan {
  BundleManifest remote;
  std::vector<BundleFile> missing;  // not on this device, each hash once, in manifest order
};

// Throws ContentError when updates have no server or no cache to stage into.
void requireUpdateSources(const ContentSources& sources);

// The plan for the server's latest answer (the text fetched from `latestAddress`), or none when
// it offers nothing newer than the best this device has (`current` or the staged bundle) or a
// bundle rejected before. Throws ContentError for an answer that is not valid.
std::optional<UpdatePlan> planUpdate(const ContentSources& sources, const std::optional<BundleManifest>& current,
                                     std::string_view latestAnswer, const std::string& latestAddress);

// Checks a downloaded file against its manifest entry (size, then SHA-256) and writes it to the
// cache. Throws ContentError "<path>: size mismatch" or "<path>: checksum mismatch".
void storeDownloaded(const ContentSources& sources, const BundleFile& file, std::string_view bytes);

// Loads the new bundle as the proof that it starts, stages it and clears the cache of files no
// kept bundle names. Answers the staged manifest; throws ContentError when it does not load.
BundleManifest stageUpdate(const ContentSources& sources, const BundleManifest& remote);

}  // namespace nook
