// The command line of nook.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nook {

struct CommandLine {
  bool headless = false;
  platform::Size size{1000, 600};  // headless surface size
  int scale = 1;                   // headless device pixels per logical pixel
  bool automation = false;
  std::string dataDir;  // empty: the default per-user data folder
  std::string apiBase;  // empty: NOOK_API_BASE, else the configured default
  bool version = false;
  bool help = false;
};

// Throws std::invalid_argument with a message for an unknown option or a bad value.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string usageText();

// "WxH" with both at least 1; none otherwise.
std::optional<platform::Size> parseSize(const std::string& text);

}  // namespace nook
