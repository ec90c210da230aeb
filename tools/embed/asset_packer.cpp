#include "tools/embed/asset_packer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <brotli/encode.h>

namespace nook::embed {

namespace fs = std::filesystem;

namespace {

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string compress(const std::string& bytes, int quality) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
  std::size_t outSize = out.size();
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &outSize,
                             reinterpret_cast<std::uint8_t*>(out.data())))
    throw std::runtime_error("Brotli compression failed");
  out.resize(outSize);
  return out;
}

// FNV-1a, 64 bit: only used to notice changed input, not for security.
void mix(std::uint64_t& hash, const std::string& bytes) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  hash ^= 0xff;
  hash *= 0x100000001b3ull;
}

// A C++ string literal for a key; anything outside printable ASCII is escaped.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c >= 127 || c == '?') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::vector<std::pair<std::string, fs::path>> listFiles(const fs::path& root) {
  std::vector<std::pair<std::string, fs::path>> files;
  if (!fs::is_directory(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink)) {
    if (!entry.is_regular_file()) continue;
    files.emplace_back("/" + fs::relative(entry.path(), root).generic_string(), entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::uint64_t fingerprint(const std::vector<std::pair<std::string, fs::path>>& files, int quality) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  mix(hash, std::to_string(quality));
  for (const auto& [key, path] : files) {
    mix(hash, key);
    mix(hash, readWhole(path));
  }
  return hash;
}

PackedTable pack(const std::vector<std::pair<std::string, fs::path>>& files, int quality) {
  PackedTable table;
  for (const auto& [key, path] : files) {
    const std::string bytes = readWhole(path);
    const std::string compressed = compress(bytes, quality);
    table.files.push_back({key, table.blob.size(), compressed.size(), bytes.size()});
    table.blob += compressed;
  }
  return table;
}

std::string fingerprintLine(std::uint64_t print) {
  char line[64];
  std::snprintf(line, sizeof line, "// nook_embed %016llx\n", static_cast<unsigned long long>(print));
  return line;
}

std::string tableSource(const PackedTable& table, const fs::path& blobPath, std::uint64_t print) {
  const std::string blob = blobPath.generic_string();
  if (blob.find_first_of("\"\\\n") != std::string::npos)
    throw std::runtime_error("the blob path cannot be written into an assembler string: " + blob);
  std::ostringstream out;
  out << fingerprintLine(print);
  out << "// Generated at build time by nook_embed from the asset root; do not edit.\n"
      << "#include <cstddef>\n#include <span>\n#include <string_view>\n\n"
      << "#include \"shell/embedded_assets.h\"\n\n"
      // The blob goes into read-only data straight from the file: compiling millions of
      // array elements would take minutes.
      << "__asm__(\".section .rodata\\n.balign 16\\n.global nook_embedded_blob_start\\n"
      << "nook_embedded_blob_start:\\n.incbin \\\"" << blob << "\\\"\\n.byte 0\\n.previous\\n\");\n"
      << "extern \"C\" const char nook_embedded_blob_start[];\n\n"
      << "namespace nook {\n\nnamespace {\n\nconstexpr EmbeddedAsset entries[] = {\n";
  for (const auto& file : table.files)
    out << "    {" << literal(file.key) << ", " << file.offset << "u, " << file.size << "u, " << file.originalSize
        << "u},\n";
  if (table.files.empty()) out << "    {\"\", 0u, 0u, 0u},\n";
  out << "};\n\n}  // namespace\n\n"
      << "std::span<const EmbeddedAsset> embeddedAssets() { return {entries, " << table.files.size() << "u}; }\n\n"
      << "std::string_view embeddedAssetBlob() { return {nook_embedded_blob_start, " << table.blob.size()
      << "u}; }\n\n}  // namespace nook\n";
  return out.str();
}

}  // namespace nook::embed
