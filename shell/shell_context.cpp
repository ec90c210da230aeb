/*
 * Turns the command line and the process environment into the shell's start-up context.
 * buildShellContext resolves the data folder, API base, window options, autostart place, link
 * allow-list and asset table. runOnLargeStack runs work on a thread with a bigger stack and hands
 * any exception back to the caller.
 */
#include "shell/shell_context.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <pthread.h>
#include <stdexcept>

#include "host/store_review.h"
#include "platform/autostart_entry.h"
#include "platform/package_identity.h"
#include "shell/shell_config.h"
#include "shell/tern_shell.h"

namespace nook {

ShellEnvironment ShellEnvironment::current() {
  auto read = [](const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as an empty string, so unset and set-but-empty are treated alike
    // below.
    return std::string(value ? value : "");
  };
  return {read("XDG_DATA_HOME"), read("HOME"), read("NOOK_API_BASE"), read("XDG_CONFIG_HOME"),
          platform::runningProgram()};
}

std::filesystem::path defaultDataDir(const ShellEnvironment& environment) {
  const std::filesystem::path xdg = environment.xdgDataHome;
  // A relative XDG_DATA_HOME is ignored like an unset one: "data" falls through to HOME, while
  // "/d" gives "/d/" plus the identifier.
  if (!xdg.empty() && xdg.is_absolute()) return xdg / config::identifier;
  if (environment.home.empty()) throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set");
  return std::filesystem::path(environment.home) / ".local" / "share" / config::identifier;
}

ShellContext buildShellContext(const CommandLine& commandLine, const ShellEnvironment& environment) {
  ShellContext context;
  context.commandLine = commandLine;
  // A given --data-dir is made absolute against the current directory.
  context.dataDir =
      commandLine.dataDir.empty() ? defaultDataDir(environment) : std::filesystem::absolute(commandLine.dataDir);
  // The first non-empty value wins: --api-base, then NOOK_API_BASE, then the configured default.
  context.apiBase = !commandLine.apiBase.empty()   ? commandLine.apiBase
                    : !environment.apiBase.empty() ? environment.apiBase
                                                   : config::defaultApiBase();
  context.surface = config::mainWindow();
  context.surface.headless = commandLine.headless;
  context.surface.headlessSize = commandLine.size;
  context.surface.headlessScale = commandLine.scale;
  // Autostart is offered only when both an autostart folder and the running program are known;
  // otherwise context.autostart stays empty.
  if (const auto folder = platform::autostartFolder(environment.xdgConfigHome, environment.home);
      folder && environment.program)
    context.autostart = AutostartPlace{*folder / (std::string(config::identifier) + ".desktop"), *environment.program};
  // The review page of the channel this shell reports is the one store address allowed.
  const std::string channel = channelCommand().value.get<std::string>();
  context.links.hosts = {std::string(config::productSiteHost), std::string(config::makerHost)};
  // No exact address is added when the channel has no review address.
  if (auto review = reviewAddress(channel, configuredStoreListings()); !review.empty())
    context.links.exactAddresses.push_back(std::move(review));
  context.assets = &AssetTable::embedded();
  return context;
}

void runOnLargeStack(const std::function<void()>& work) {
  struct Job {
    const std::function<void()>* work;
    std::exception_ptr failure;
  } job{&work, nullptr};

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // The stack is 8 MiB. The caller blocks in pthread_join, so job, on the caller's stack, outlives
  // the thread.
  pthread_attr_setstacksize(&attributes, 8u * 1024u * 1024u);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes,
      [](void* argument) -> void* {
        auto* running = static_cast<Job*>(argument);
        try {
          (*running->work)();
        } catch (...) {
          // The exception is carried out in job and rethrown on the calling thread after the join.
          running->failure = std::current_exception();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  // pthread_create returns the error number instead of setting errno, hence strerror of its
  // result.
  if (started != 0)
    throw std::runtime_error(std::string("the start-up thread did not start: ") + std::strerror(started));
  pthread_join(thread, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace nook
