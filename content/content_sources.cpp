// Shared reads of the content start and the update check.
#include "content/content_sources.h"

#include "content/json_check.h"

namespace nook {

std::optional<BundleManifest> readBuiltInManifest(const ContentSources& sources) {
  static constexpr std::string_view address = "/bundle/manifest.json";
  if (!sources.files.builtIn) return std::nullopt;
  try {
    std::optional<std::string> bytes = sources.files.builtIn(address);
    if (!bytes) return std::nullopt;
    return parseBundleManifest(parseJsonText(*bytes, address), address);
  } catch (const ContentError&) {
    return std::nullopt;
  }
}

std::set<std::string> availableFiles(const ContentSources& sources, const std::optional<BundleManifest>& builtIn) {
  std::set<std::string> available;
  if (sources.files.cache) {
    try {
      for (std::string& key : sources.files.cache->fileKeys()) available.insert(std::move(key));
    } catch (const ContentError&) {
      // No cache: only the built-in files are here.
    }
  }
  if (builtIn)
    for (const BundleFile& file : builtIn->files) available.insert(file.sha256);
  return available;
}

}  // namespace nook
