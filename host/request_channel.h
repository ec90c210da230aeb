// The one request channel from the native host to the shell: a command name and a JSON payload
// in, a JSON value or an error text out. The shell implements it; host/ only sees this
// interface, so the host does not depend on the shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nook {

struct ChannelResult {
  bool ok = false;
  nlohmann::json value;  // the answer when ok
  std::string error;     // the refusal or failure text when not ok

  static ChannelResult success(nlohmann::json answer = nullptr) { return {true, std::move(answer), {}}; }
  static ChannelResult failure(std::string message) { return {false, nullptr, std::move(message)}; }
};

// Command names as the front end sends them.
namespace command {
inline constexpr std::string_view storeLoad = "plugin:store|load";
inline constexpr std::string_view storeGet = "plugin:store|get";
inline constexpr std::string_view storeSet = "plugin:store|set";
inline constexpr std::string_view storeDelete = "plugin:store|delete";
inline constexpr std::string_view storeSave = "plugin:store|save";
inline constexpr std::string_view storeTrouble = "plugin:store|trouble";
inline constexpr std::string_view openUrl = "plugin:opener|open_url";
inline constexpr std::string_view windowIsFullscreen = "plugin:window|is_fullscreen";
inline constexpr std::string_view windowSetFullscreen = "plugin:window|set_fullscreen";
inline constexpr std::string_view windowClose = "plugin:window|close";
inline constexpr std::string_view windowSetAlwaysOnTop = "plugin:window|set_always_on_top";
inline constexpr std::string_view autostartEnable = "plugin:autostart|enable";
inline constexpr std::string_view autostartDisable = "plugin:autostart|disable";
inline constexpr std::string_view autostartIsEnabled = "plugin:autostart|is_enabled";
inline constexpr std::string_view processExit = "plugin:process|exit";
inline constexpr std::string_view shellChannel = "plugin:tern-shell|channel";
inline constexpr std::string_view shellRequestReview = "plugin:tern-shell|request_review";
inline constexpr std::string_view shellAppearance = "plugin:tern-shell|appearance";
inline constexpr std::string_view shellShare = "plugin:tern-shell|share";
}  // namespace command

class RequestChannel {
 public:
  virtual ~RequestChannel() = default;
  // Never throws: a refused command, a malformed payload and a failing handler all come back
  // as a failure with their message.
  virtual ChannelResult invoke(std::string_view name, const nlohmann::json& payload) = 0;
};

// The shell's asset origin: the embedded files by absolute path, decompressed.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // Exact lookup after path normalisation; none when absent.
  virtual std::optional<std::string> read(std::string_view path) const = 0;
};

}  // namespace nook
