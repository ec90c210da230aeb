/*
 * Holds path-keyed, Brotli-compressed files sorted by key and looks them up by binary search.
 * Requests go through normaliseRequestPath, and resolveRequest tries fixed fallbacks against exact
 * keys. read decompresses on each call and throws when the stored size does not come back. The
 * embedded table is built once, on first use, from views into the compiled-in blob.
 */
#include "shell/asset_table.h"

#include <algorithm>
#include <stdexcept>

#include <brotli/decode.h>

#include "shell/embedded_assets.h"

namespace nook {

AssetTable::AssetTable(std::vector<Entry> entries) : entries_(std::move(entries)) {
  // lower_bound in find relies on this order.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

const AssetTable& AssetTable::embedded() {
  // A function-local static, so it is built once and on first call.
  static const AssetTable table = [] {
    std::vector<Entry> entries;
    const std::string_view blob = embeddedAssetBlob();
    for (const auto& asset : embeddedAssets())
      entries.push_back({asset.key, blob.substr(asset.offset, asset.size), asset.originalSize});
    return AssetTable(std::move(entries));
  }();
  return table;
}

const AssetTable::Entry* AssetTable::find(std::string_view key) const {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& entry, std::string_view wanted) { return entry.key < wanted; });
  // lower_bound gives the first key not less than the one wanted, so an exact match must still be
  // checked.
  if (at == entries_.end() || at->key != key) return nullptr;
  return &*at;
}

std::optional<std::string> AssetTable::read(std::string_view key) const {
  const Entry* entry = find(key);
  if (!entry) return std::nullopt;
  return decompressBrotli(entry->compressed, entry->originalSize);
}

std::optional<std::string> AssetTableSource::read(std::string_view path) const {
  return table_.read(normaliseRequestPath(path));
}

std::string decompressBrotli(std::string_view compressed, std::size_t expectedSize) {
  std::string out(expectedSize, '\0');
  std::size_t outSize = expectedSize;
  const auto result =
      BrotliDecoderDecompress(compressed.size(), reinterpret_cast<const std::uint8_t*>(compressed.data()), &outSize,
                              reinterpret_cast<std::uint8_t*>(out.data()));
  // Output shorter than expected fails just as a decoding error does.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || outSize != expectedSize)
    throw std::runtime_error("an embedded file does not decompress");
  return out;
}

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One pass only: "%252e" stays "%2e" and is not decoded into "." a second time.
std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is kept as it stands, so "%zz" stays "%zz".
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string normaliseRequestPath(std::string_view request) {
  // The query and fragment are cut before decoding, so an escaped "?" stays part of the path.
  request = request.substr(0, request.find_first_of("?#"));
  // Decoding happens before the split, so "%2F" turns into a separator and "%2e%2e" into "..".
  const std::string decoded = percentDecoded(request);
  std::vector<std::string_view> segments;
  std::string_view rest = decoded;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // A ".." at the root is dropped: "/../x" becomes "/x".
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  std::string path;
  for (const auto& segment : segments) {
    path += '/';
    path += segment;
  }
  return path.empty() ? "/" : path;
}

std::optional<std::string> resolveRequest(const AssetTable& table, std::string_view request) {
  const std::string path = normaliseRequestPath(request);
  // The path is decoded once and only once: joining, not normalising again, keeps an escape
  // that decoded to "%2e" or "?" from being read a second time.
  const std::string candidates[] = {path, path + ".html", (path == "/" ? "" : path) + "/index.html", "/index.html"};
  for (const auto& candidate : candidates)
    if (table.find(candidate)) return candidate;
  return std::nullopt;
}

}  // namespace nook
