// Reading manifests and latest answers, and ordering bundles.
#include "content/bundle_manifest.h"

#include <set>

#include "content/json_check.h"

namespace nook {

// A linear scan that returns the first match. Parsing rejects duplicate paths, so for a parsed
// manifest the match is unique.
const BundleFile* BundleManifest::find(std::string_view path) const {
  for (const BundleFile& file : files)
    if (file.path == path) return &file;
  return nullptr;
}

BundleManifest parseBundleManifest(const JsonNode& node) {
  node.object();
  BundleManifest manifest;
  if (node["format"].number() != 1) node["format"].fail("must be 1");
  manifest.version = node["version"].text(patterns::version);
  manifest.createdAt = node["createdAt"].text(patterns::dateTime);
  JsonNode files = node["files"];
  // At least one file is required.
  files.eachItem(1, SIZE_MAX, [&](std::size_t, const JsonNode& item) {
    BundleFile file;
    file.path = item["path"].text(patterns::bundlePath);
    file.kind = item["kind"].oneOf({"json", "model", "texture", "audio"});
    file.sha256 = item["sha256"].text(patterns::sha256);
    // Sizes stay exact in a double up to 2^53 bytes, far beyond any file.
    file.size = item["size"].integer(0, std::int64_t{1} << 53);
    manifest.files.push_back(std::move(file));
  });
  // The views point into manifest.files, which no longer grows at this point, so they stay valid
  // for the duplicate check.
  std::set<std::string_view> paths;
  for (const BundleFile& file : manifest.files)
    if (!paths.insert(file.path).second) files.fail("duplicate file paths");
  JsonNode entry = node["entry"];
  manifest.entry = entry.text(patterns::bundlePath);
  // The entry must be one of the listed files; otherwise load could not read it.
  if (!manifest.find(manifest.entry)) entry.fail("entry is not among the files");
  return manifest;
}

BundleManifest parseBundleManifest(const Json& value, std::string_view file) {
  return parseBundleManifest(JsonNode::root(value, file));
}

LatestResponse parseLatestResponse(const Json& value, std::string_view file) {
  JsonNode node = JsonNode::root(value, file);
  node.object();
  JsonNode latest = node["latest"];
  latest.object();
  LatestResponse response;
  response.version = latest["version"].text(patterns::version);
  response.publishedAt = latest["publishedAt"].text(patterns::dateTime);
  // The latest version and time are read separately from the manifest's own and are not compared
  // with them here.
  response.manifest = parseBundleManifest(node["manifest"]);
  return response;
}

Json toJson(const BundleManifest& manifest) {
  Json files = Json::array();
  for (const BundleFile& file : manifest.files)
    files.push_back({{"path", file.path}, {"kind", file.kind}, {"sha256", file.sha256}, {"size", file.size}});
  // format is written from the struct, which parsing only accepts as 1.
  return {{"format", manifest.format},
          {"version", manifest.version},
          {"createdAt", manifest.createdAt},
          {"entry", manifest.entry},
          {"files", std::move(files)}};
}

Json toJson(const LatestResponse& latest) {
  return {{"latest", {{"version", latest.version}, {"publishedAt", latest.publishedAt}}},
          {"manifest", toJson(latest.manifest)}};
}

namespace {

// Assumes `count` ASCII digits start at `at`. Only validated strings are passed in.
std::int64_t digitsAt(std::string_view s, std::size_t at, std::size_t count) {
  std::int64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value * 10 + (s[at + i] - '0');
  return value;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Months are counted from March, so the leap day falls at the end of a shifted year. A 400-year
  // era is 146097 days, and subtracting 719468 makes the epoch day 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string_view withoutLeadingZeros(std::string_view digits) {
  std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

}  // namespace

// Reads fixed positions: year 0–3, month 5–6, day 8–9, hour 11–12, minute 14–15, second 17–18.
std::int64_t instantOf(std::string_view s) {
  std::int64_t days = daysFromCivil(digitsAt(s, 0, 4), digitsAt(s, 5, 2), digitsAt(s, 8, 2));
  std::int64_t seconds = days * 86400 + digitsAt(s, 11, 2) * 3600 + digitsAt(s, 14, 2) * 60 + digitsAt(s, 17, 2);
  std::int64_t millis = 0;
  if (s.size() > 20 && s[19] == '.') {
    // The fraction runs from after the dot to just before the last character. Only its first three
    // digits count, padded with zeros: ".5" gives 500 ms, and ".123456" gives 123 ms.
    std::string_view fraction = s.substr(20, s.size() - 21);
    for (std::size_t i = 0; i < 3; ++i) millis = millis * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  }
  return seconds * 1000 + millis;
}

// Compared as digit strings, so versions of any length never overflow.
int compareVersions(std::string_view a, std::string_view b) {
  while (true) {
    std::size_t endA = a.find('.'), endB = b.find('.');
    std::string_view partA = withoutLeadingZeros(a.substr(0, endA));
    std::string_view partB = withoutLeadingZeros(b.substr(0, endB));
    // Leading zeros are stripped first, so "01" equals "1". A longer digit run is then the larger
    // number: "1.10" beats "1.9", because "10" has two digits to "9"'s one.
    if (partA.size() != partB.size()) return partA.size() < partB.size() ? -1 : 1;
    if (int order = partA.compare(partB); order != 0) return order < 0 ? -1 : 1;
    // When one version runs out of parts first, it is the lower one, so "1.2" is below "1.2.0".
    if (endA == std::string_view::npos || endB == std::string_view::npos) {
      if (endA == endB) return 0;
      return endA == std::string_view::npos ? -1 : 1;
    }
    a.remove_prefix(endA + 1);
    b.remove_prefix(endB + 1);
  }
}

bool isNewer(const BundleManifest& a, const BundleManifest& b) {
  int order = compareVersions(a.version, b.version);
  // A version tie is broken by creation time to the millisecond. Equal versions and equal instants
  // give false both ways.
  return order > 0 || (order == 0 && instantOf(a.createdAt) > instantOf(b.createdAt));
}

bool haveSameFiles(const BundleManifest& a, const BundleManifest& b) {
  // Order matters: the same files listed in another order count as different. Kind and size are
  // not compared.
  if (a.files.size() != b.files.size()) return false;
  for (std::size_t i = 0; i < a.files.size(); ++i)
    if (a.files[i].path != b.files[i].path || a.files[i].sha256 != b.files[i].sha256) return false;
  return true;
}

}  // namespace nook
