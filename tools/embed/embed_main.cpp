// nook_embed --source OUT.cpp --blob OUT.bin [--quality Q] ROOT...
// Builds the embedded asset table from the files under each ROOT. A key found under an earlier
// root wins over the same key under a later one. Unchanged input leaves the outputs untouched,
// so an unchanged table is not compiled again.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/embed/asset_packer.h"

namespace fs = std::filesystem;

namespace {

void writeAtomically(const fs::path& path, const std::string& bytes) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  fs::rename(temporary, path);
}

std::string firstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    fs::path source, blob;
    int quality = 9;
    std::vector<fs::path> roots;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--source" && i + 1 < argc)
        source = argv[++i];
      else if (arg == "--blob" && i + 1 < argc)
        blob = argv[++i];
      else if (arg == "--quality" && i + 1 < argc)
        quality = std::stoi(argv[++i]);
      else
        roots.emplace_back(arg);
    }
    if (source.empty() || blob.empty()) {
      std::fprintf(stderr, "usage: nook_embed --source OUT.cpp --blob OUT.bin [--quality Q] ROOT...\n");
      return 2;
    }

    std::map<std::string, fs::path> merged;
    for (const auto& root : roots)
      for (auto& [key, path] : nook::embed::listFiles(root)) merged.emplace(key, path);
    const std::vector<std::pair<std::string, fs::path>> files(merged.begin(), merged.end());

    const auto print = nook::embed::fingerprint(files, quality);
    if (fs::exists(blob) && fs::exists(source) && firstLine(source) == nook::embed::fingerprintLine(print)) return 0;

    const auto table = nook::embed::pack(files, quality);
    writeAtomically(blob, table.blob);
    writeAtomically(source, nook::embed::tableSource(table, fs::absolute(blob), print));
    std::printf("nook_embed: %zu files, %zu bytes compressed\n", table.files.size(), table.blob.size());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "nook_embed: %s\n", error.what());
    return 1;
  }
}
