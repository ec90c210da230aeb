// The shell's read-only map from absolute page path ("/bundle/manifest.json") to the file's
// Brotli-compressed bytes, with the request normalisation and fallbacks of the asset origin.
// Lookups are only ever map lookups: no request can reach anything outside the table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/request_channel.h"

namespace nook {

class AssetTable {
 public:
  struct Entry {
    std::string_view key;
    std::string_view compressed;
    std::size_t originalSize = 0;
  };

  // The views must outlive the table; entries may come in any order.
  explicit AssetTable(std::vector<Entry> entries);
  // The table compiled into this executable.
  static const AssetTable& embedded();

  // Exact key lookup.
  const Entry* find(std::string_view key) const;
  // The decompressed bytes of an exact key; none when absent. Throws std::runtime_error when
  // the stored bytes do not decompress (a broken build).
  std::optional<std::string> read(std::string_view key) const;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;  // sorted by key
};

// The front end's view of the table: exact lookup after normalisation, no fallbacks, so a
// missing bundle file is reported missing instead of being answered with a page.
class AssetTableSource final : public AssetSource {
 public:
  explicit AssetTableSource(const AssetTable& table) : table_(table) {}
  std::optional<std::string> read(std::string_view path) const override;

 private:
  const AssetTable& table_;
};

// Decodes percent escapes once, drops the query and fragment, splits at "/", drops empty and
// "." segments, lets ".." remove the segment before it (never above the root) and joins the rest
// behind a leading "/".
std::string normaliseRequestPath(std::string_view request);

// The key that answers a request: the normalised path, else it + ".html", else it +
// "/index.html", else the landing page "/index.html"; none when even that is missing.
std::optional<std::string> resolveRequest(const AssetTable& table, std::string_view request);

// Brotli decompression of one whole stream; throws std::runtime_error when it is not one.
std::string decompressBrotli(std::string_view compressed, std::size_t expectedSize);

}  // namespace nook
