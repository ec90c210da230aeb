// Packs a folder of files into the embedded asset table: every file, keyed by its absolute path
// below the folder ("/bundle/manifest.json"), Brotli-compressed, in byte order of the keys so
// the same input always gives the same output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nook::embed {

struct PackedFile {
  std::string key;           // "/" + the path below the root, with "/" separators
  std::uint64_t offset = 0;  // where its compressed bytes start in the blob
  std::uint64_t size = 0;    // compressed size
  std::uint64_t originalSize = 0;
};

struct PackedTable {
  std::vector<PackedFile> files;
  std::string blob;  // all compressed files back to back
};

// The files under root in key order, each read whole. A missing root is an empty table.
std::vector<std::pair<std::string, std::filesystem::path>> listFiles(const std::filesystem::path& root);

// A fingerprint of the keys and contents: unchanged input needs no new compression.
std::uint64_t fingerprint(const std::vector<std::pair<std::string, std::filesystem::path>>& files, int quality);

PackedTable pack(const std::vector<std::pair<std::string, std::filesystem::path>>& files, int quality);

// The C++ source of the table; the blob is included by the assembler from blobPath.
std::string tableSource(const PackedTable& table, const std::filesystem::path& blobPath, std::uint64_t print);

// The first line of a table source, which carries the fingerprint.
std::string fingerprintLine(std::uint64_t print);

}  // namespace nook::embed
