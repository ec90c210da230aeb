// Bundle output: hashing, the manifest and the files on disk.
#include "tools/bake/bundle_writer.h"

#include <fstream>
#include <stdexcept>

#include <openssl/evp.h>

namespace nook::bake {

// Each digest byte becomes two lowercase hex digits, high nibble first, so byte 0xa7 gives "a7"
// and a 32-byte SHA-256 digest gives 64 characters.
std::string sha256Hex(const std::vector<std::uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("sha256 failed");
  static const char* const hex = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

std::vector<std::uint8_t> jsonBytes(const Json& value) {
  // Indent -1 gives compact output with no whitespace, and the strict handler makes a string that
  // is not valid UTF-8 throw rather than be silently replaced.
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::strict);
  return {text.begin(), text.end()};
}

Json manifestFor(const std::vector<BundleEntry>& entries) {
  Json files = Json::array();
  for (const BundleEntry& entry : entries)
    files.push_back(Json{
        {"path", entry.path}, {"kind", entry.kind}, {"sha256", sha256Hex(entry.bytes)}, {"size", entry.bytes.size()}});
  // Apart from the file list, every field is a constant, so the manifest's bytes depend only on
  // the entries and their order.
  return Json{{"format", 1},
              {"version", "1.0.2"},
              {"createdAt", "1970-01-01T00:00:00.000Z"},
              {"entry", "game.json"},
              {"files", std::move(files)}};
}

namespace {

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("could not write " + path.string());
}

}  // namespace

void writeBundle(const std::filesystem::path& root, const std::vector<BundleEntry>& entries) {
  const std::filesystem::path dir = root / "bundle";
  // Files are named by their hashes, so stale ones from an earlier bake must go.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Entries whose bytes are equal share one hashed file name, so the later write overwrites the
  // same file with identical bytes.
  for (const BundleEntry& entry : entries) writeFile(dir / sha256Hex(entry.bytes), entry.bytes);
  // The manifest is written after every file it lists.
  writeFile(dir / "manifest.json", jsonBytes(manifestFor(entries)));
}

}  // namespace nook::bake
