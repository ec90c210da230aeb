// The application context: everything the shell decides before the window opens (identity,
// window configuration, data folder, API base, link allow-list, asset table). It is built on a
// thread of its own with an 8 MiB stack while the main thread waits.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "shell/asset_table.h"
#include "shell/command_line.h"
#include "shell/link_opener.h"
#include "shell/shell_channel.h"

namespace nook {

struct ShellContext {
  CommandLine commandLine;
  std::filesystem::path dataDir;
  std::string apiBase;
  platform::SurfaceOptions surface;
  // Where the session's autostart entry goes and the program it starts; none when the
  // environment names no config folder or the program's own path is unknown.
  std::optional<AutostartPlace> autostart;
  LinkAllowList links;
  const AssetTable* assets = nullptr;
};

// Environment values the context reads, passed in so the rules can be tested.
struct ShellEnvironment {
  std::string xdgDataHome;
  std::string home;
  std::string apiBase;  // NOOK_API_BASE
  std::string xdgConfigHome;
  std::optional<std::filesystem::path> program;  // the running program's own path
  static ShellEnvironment current();
};

ShellContext buildShellContext(const CommandLine& commandLine, const ShellEnvironment& environment);

// $XDG_DATA_HOME/me.brindle.nook when that is an absolute path, else ~/.local/share/...
// Throws std::runtime_error when neither is known.
std::filesystem::path defaultDataDir(const ShellEnvironment& environment);

// Runs work on a new thread with an 8 MiB stack and waits for it; an exception thrown by the
// work is thrown again here.
void runOnLargeStack(const std::function<void()>& work);

}  // namespace nook
