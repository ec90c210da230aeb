// The shell's outside bytes: the store file (loaded, then written back as text that must read
// as the same object), the command line (arguments split at NUL bytes) and link addresses.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/json_read.h"
#include "shell/command_line.h"
#include "shell/link_opener.h"
#include "shell/store_file.h"

namespace {

void storeFile(const std::string& bytes) {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("nook-store-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "game.json", std::ios::binary) << bytes;
  nook::StoreFile store(folder / "game.json");
  store.load();
  const std::optional<nook::Json> again = nook::parseJsonLimited(nook::storeText(store.values()));
  if (!again || !again->is_object() || again->size() != store.values().size()) __builtin_trap();
}

void commandLine(const std::string& bytes) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= bytes.size(); ++at)
    if (at == bytes.size() || bytes[at] == '\0') {
      arguments.push_back(bytes.substr(start, at - start));
      start = at + 1;
    }
  try {
    (void)nook::parseCommandLine(arguments);
  } catch (const std::invalid_argument&) {
  }
}

void linkAddress(const std::string& bytes) {
  static const nook::LinkAllowList allow{{"nookhush.example", "maker.example"}, {"ms-windows-store://review/?Id=9"}};
  if (!nook::linkAllowed(allow, bytes)) return;
  // An allowed address begins with an allowed host or is an exact address, whatever else it holds.
  const bool exact = bytes == allow.exactAddresses[0];
  const std::string lower = [&] {
    std::string text = bytes.substr(0, 8 + 16 + 1);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }();
  if (!exact && lower.rfind("https://nookhush.example", 0) != 0 && lower.rfind("https://maker.example", 0) != 0)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: storeFile(bytes); break;
    case 1: commandLine(bytes); break;
    default: linkAddress(bytes); break;
  }
  return 0;
}
