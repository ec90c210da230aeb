// The shell's request channel: every command the front end may send, checked against the
// capability list. Commands outside it are refused with "<command> not allowed"; malformed
// arguments with the channel's "invalid args" message; a failing handler with its own error.
// The channel runs its commands on the calling thread, which must be the window's thread.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/request_channel.h"
#include "platform/platform.h"
#include "shell/link_opener.h"
#include "shell/store_file.h"

namespace nook {

// The session's autostart entry (a file in the autostart folder) and the program it starts.
struct AutostartPlace {
  std::filesystem::path entry;
  std::filesystem::path program;
};

class ShellChannel final : public RequestChannel {
 public:
  // The surface is the main window ("main"); store files live in dataDir. Without an autostart
  // place the autostart commands are not offered.
  ShellChannel(platform::Surface& window, std::filesystem::path dataDir, LinkOpener opener,
               std::optional<AutostartPlace> autostart = std::nullopt);

  ChannelResult invoke(std::string_view name, const nlohmann::json& payload) override;

 private:
  using Handler = std::function<nlohmann::json(const nlohmann::json&)>;
  void addAppCommands();
  void addWindowCommands();
  void addStoreCommands();
  void addAutostartCommands(const AutostartPlace& place);
  StoreFile& storeFor(const nlohmann::json& arguments, std::string_view command);

  platform::Surface& window_;
  std::filesystem::path dataDir_;
  LinkOpener opener_;
  std::map<std::string, Handler, std::less<>> handlers_;
  // Open stores by handle; a file is loaded once and shared by later loads of the same name.
  std::map<long long, std::unique_ptr<StoreFile>> stores_;
  long long nextStore_ = 1;
};

}  // namespace nook
