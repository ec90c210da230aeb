// The asset table compiled into the executable by nook_embed: keys in byte order, each with its
// Brotli-compressed bytes at an offset of one read-only blob.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace nook {

struct EmbeddedAsset {
  std::string_view key;
  std::size_t offset = 0;
  std::size_t size = 0;          // compressed
  std::size_t originalSize = 0;  // decompressed
};

std::span<const EmbeddedAsset> embeddedAssets();
std::string_view embeddedAssetBlob();

}  // namespace nook
