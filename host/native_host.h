// The host inside the desktop shell. Storage, windows, links and the shell's own commands go
// through the shell's request channel; the clipboard, the language list and the touch screen
// come from the surface; the embedded files from the shell's asset origin. Any failure becomes
// the neutral result (none, false, "direct", "failed", or nothing).
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "host/request_channel.h"
#include "platform/platform.h"

namespace nook {

class NativeHost final : public Host, private HostStorage {
 public:
  // All three outlive the host.
  NativeHost(RequestChannel& channel, const AssetSource& assets, platform::Surface& surface);

  std::string kind() const override { return "tern"; }
  HostStorage& storage() override { return *this; }
  bool canFullscreen() const override { return !tablet_; }
  void toggleFullscreen() override;
  void setFullscreen(bool on) override;
  bool canKeepOnTop() const override { return !tablet_; }
  void keepOnTop(bool on) override;
  bool canAutostart() override;
  bool autostart() override;
  bool setAutostart(bool on) override;
  bool canQuit() const override { return !tablet_; }
  void quit() override;
  std::vector<std::string> locales() override;
  std::string channel() override;
  void openUrl(std::string_view url) override;
  void requestReview() override;
  std::string share(std::string_view text) override;
  void appearance(std::string_view scheme, std::string_view background) override;
  void onBack(std::function<void()> handler) override;
  void exit() override;
  std::optional<std::string> asset(std::string_view path) override;

 private:
  std::optional<std::string> read(std::string_view key) override;
  bool write(std::string_view key, std::string_view text) override;
  void remove(std::string_view key) override;
  StorageTrouble trouble() override;

  // The store handle, loaded on first use; none while the store cannot be opened.
  std::optional<nlohmann::json> storeHandle();
  bool saveStore(const nlohmann::json& handle);
  std::string clipboardFallback(std::string_view text);

  RequestChannel& channel_;
  const AssetSource& assets_;
  platform::Surface& surface_;
  // A touch screen makes the device count as a tablet: no fullscreen or quit offered, and
  // sharing tries the shell's share command first.
  bool tablet_ = false;
  std::optional<nlohmann::json> store_;
};

// The name of the store file in the per-user data folder.
inline constexpr std::string_view storeFileName = "game.json";
// The label of the one window.
inline constexpr std::string_view mainWindowLabel = "main";

}  // namespace nook
