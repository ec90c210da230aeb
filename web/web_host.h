// The host of the front end in an ordinary browser: storage in the page's local storage, the
// user's languages from the browser (after a "locale" parameter of the page address), links in
// a new tab through the same allow-list as the desktop (plus the page's own origin, which
// serves the product pages), the share sheet then the clipboard, the colour scheme through the
// page's meta elements, and the built-in bundle from the files the page loaded with the program.
#pragma once

#include <string_view>

#include "host/host.h"
#include "shell/link_opener.h"

namespace nook::web {

class WebHost final : public Host, private HostStorage {
 public:
  // `allow`: the links the desktop would open; the page's own origin is added to it.
  explicit WebHost(LinkAllowList allow);

  std::string kind() const override { return "web"; }
  HostStorage& storage() override { return *this; }
  bool canFullscreen() const override;
  void toggleFullscreen() override;
  // No exit address is given to the page, so it offers no quit.
  bool canQuit() const override { return false; }
  void quit() override {}
  std::vector<std::string> locales() override;
  std::string channel() override { return "web"; }
  void openUrl(std::string_view url) override;
  void requestReview() override {}
  std::string share(std::string_view text) override;
  void appearance(std::string_view scheme, std::string_view background) override;
  void onBack(std::function<void()>) override {}
  void exit() override {}
  std::optional<std::string> asset(std::string_view path) override;

  // The language tag handed over in the page address (taken once; empty after).
  std::string takeLocale();

 private:
  std::optional<std::string> read(std::string_view key) override;
  bool write(std::string_view key, std::string_view text) override;
  void remove(std::string_view key) override;

  LinkAllowList allow_;
  std::string origin_;
  std::string handedLocale_;
};

}  // namespace nook::web
