// Test doubles for the front end's tests: a surface that records what was asked of it, and
// hosts without storage.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/event_loop.h"
#include "host/host.h"
#include "platform/platform.h"
#include "tests/support/fake_clock.h"

namespace nook::testing {

// A surface that draws nothing and reports a fixed, headless window. It records only the screen
// saver calls and the background colour it is given.
class FakeSurface : public platform::Surface {
 public:
  // Both logical and pixel size return this value, so the scale is one; resize overwrites it.
  platform::Size size{1000, 600};
  bool shown = true;
  bool isHeadless = true;
  // Each inhibitScreenSaver call appends its flag, in call order, so a test can check the whole
  // sequence.
  std::vector<bool> inhibitCalls;
  // Starts at the platform's boot colour; setBackground replaces it and background returns it.
  platform::Colour backgroundColour = platform::bootColour;

  platform::Size logicalSize() const override { return size; }
  platform::Size pixelSize() const override { return size; }
  void present() override {}
  bool visible() const override { return shown; }
  std::vector<platform::Event> pollEvents() override { return {}; }
  void resize(platform::Size logical) override { size = logical; }
  bool headless() const override { return isHeadless; }
  bool keepsLastFrame() const override { return false; }
  void inhibitScreenSaver(bool on) override { inhibitCalls.push_back(on); }
  void setFullscreen(bool) override {}
  bool fullscreen() const override { return false; }
  unsigned screenFramebuffer() const override { return 0; }
  void requestClose() override {}
  void setTheme(platform::Theme) override {}
  void setBackground(platform::Colour colour) override { backgroundColour = colour; }
  platform::Colour background() const override { return backgroundColour; }
  // Setting the clipboard always reports failure, and reading it always gives nothing.
  bool setClipboardText(std::string_view) override { return false; }
  std::optional<std::string> clipboardText() const override { return std::nullopt; }
  std::vector<std::string> preferredLocales() const override { return {}; }
  bool touchScreen() const override { return false; }
};

// Storage that keeps nothing: every read is empty, every write reports failure and remove does
// nothing.
class NoStorage : public HostStorage {
 public:
  std::optional<std::string> read(std::string_view) override { return std::nullopt; }
  bool write(std::string_view, std::string_view) override { return false; }
  void remove(std::string_view) override {}
};

// A host with nothing behind it: the runtime tests never reach the platform through it.
class FakeHost : public Host {
 public:
  std::string kind() const override { return "test"; }
  HostStorage& storage() override { return storage_; }
  bool canFullscreen() const override { return false; }
  void toggleFullscreen() override {}
  bool canQuit() const override { return false; }
  void quit() override {}
  // Locales are fixed to en-US and the channel to "direct", whatever the test does.
  std::vector<std::string> locales() override { return {"en-US"}; }
  std::string channel() override { return "direct"; }
  void openUrl(std::string_view) override {}
  void requestReview() override {}
  // Sharing always answers "failed".
  std::string share(std::string_view) override { return "failed"; }
  void appearance(std::string_view, std::string_view) override {}
  void onBack(std::function<void()>) override {}
  void exit() override {}
  std::optional<std::string> asset(std::string_view) override { return std::nullopt; }

 private:
  // Owned by the host, and storage() hands out a reference to it, so it lives as long as the host.
  NoStorage storage_;
};

}  // namespace nook::testing
