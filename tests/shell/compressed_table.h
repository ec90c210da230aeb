// A small asset table built in memory for lookup tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <brotli/encode.h>

#include "shell/asset_table.h"

namespace nook::testing {

// Turns a key-to-content map into an AssetTable, compressing each file with Brotli and keeping the
// compressed bytes alongside the table.
class CompressedTable {
 public:
  explicit CompressedTable(const std::map<std::string, std::string>& files) {
    for (const auto& [key, bytes] : files) {
      // The buffer is sized to Brotli's worst-case bound plus some slack. size goes in as the
      // buffer's capacity and comes back as the number of bytes written, and resize then trims the
      // buffer to that length.
      std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
      std::size_t size = out.size();
      BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                            reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                            reinterpret_cast<std::uint8_t*>(out.data()));
      out.resize(size);
      // The uncompressed length is stored next to the bytes and becomes each entry's third field.
      stored_.emplace(key, std::make_pair(out, bytes.size()));
    }
    std::vector<AssetTable::Entry> entries;
    // std::map iterates in key order, so the entries reach AssetTable sorted ascending with no
    // duplicate keys.
    for (const auto& [key, stored] : stored_) entries.push_back({key, stored.first, stored.second});
    table_ = std::make_unique<AssetTable>(std::move(entries));
  }
  const AssetTable& table() const { return *table_; }

 private:
  // Holds the compressed bytes and lengths for as long as the table built from them.
  std::map<std::string, std::pair<std::string, std::size_t>> stored_;
  std::unique_ptr<AssetTable> table_;
};

}  // namespace nook::testing
