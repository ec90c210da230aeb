// nook: the NookHush desktop program. Builds the application context on a large-stack
// thread, opens the window (or the headless surface), connects the native host to the shell's
// request channel and runs until the window closes. Any start-up failure ends the process with
// "failed to start the game shell", the reason, and status 101, before a window is shown.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "host/native_host.h"
#include "platform/freed_memory.h"
#include "platform/platform.h"
#include "shell/asset_table.h"
#include "shell/command_line.h"
#include "shell/link_opener.h"
#include "shell/shell_channel.h"
#include "shell/shell_config.h"
#include "shell/shell_context.h"
#include "ui/mp3_loop.h"

namespace {

constexpr int startFailureStatus = 101;

int run(const nook::CommandLine& commandLine) {
  std::optional<nook::ShellContext> context;
  nook::runOnLargeStack([&] { context = nook::buildShellContext(commandLine, nook::ShellEnvironment::current()); });

  auto surface = nook::platform::openSurface(context->surface);
  nook::ShellChannel channel(*surface, context->dataDir, nook::LinkOpener(context->links), context->autostart);
  nook::AssetTableSource assets(*context->assets);
  nook::NativeHost host(channel, assets, *surface);

  nook::AppOptions options;
  options.automation = context->commandLine.automation;
  options.apiBase = context->apiBase;
  options.dataDir = context->dataDir.string();
  options.siteUrl = nook::config::webOrigins().productSite;
  options.musicTrack = nook::ui::mp3Track([&host] { return host.asset(nook::ui::musicTrackPath); });
  return nook::GameApp(*surface, host, std::move(options)).run();
}

}  // namespace

int main(int argc, char** argv) {
  nook::platform::keepFreedMemoryForReuse();
  nook::CommandLine commandLine;
  try {
    commandLine = nook::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "nook: %s\nTry 'nook --help'.\n", error.what());
    return 2;
  }
  if (commandLine.help) {
    std::fputs(nook::usageText().c_str(), stdout);
    return 0;
  }
  if (commandLine.version) {
    std::printf("%s %s\n", std::string(nook::config::productName).c_str(), std::string(nook::config::version).c_str());
    return 0;
  }
  try {
    return run(commandLine);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "failed to start the game shell: %s\n", error.what());
    return startFailureStatus;
  }
}
