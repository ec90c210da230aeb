// A surface with no window: records what the host asks of it.
#pragma once

#include "platform/platform.h"

namespace nook::testing {

// Reports a fixed 800 by 600 size and is always visible and headless. Fullscreen, on-top, close,
// theme and background requests are stored in the public fields below, which tests read or preset.
class FakeSurface final : public platform::Surface {
 public:
  platform::Size logicalSize() const override { return {800, 600}; }
  platform::Size pixelSize() const override { return {800, 600}; }
  void present() override {}
  bool visible() const override { return true; }
  std::vector<platform::Event> pollEvents() override { return {}; }
  void resize(platform::Size) override {}
  bool headless() const override { return true; }
  bool keepsLastFrame() const override { return false; }
  void inhibitScreenSaver(bool) override {}
  void setFullscreen(bool on) override { fullscreenOn = on; }
  bool fullscreen() const override { return fullscreenOn; }
  void setAlwaysOnTop(bool on) override { onTop = on; }
  unsigned screenFramebuffer() const override { return 0; }
  void requestClose() override { closeRequested = true; }
  void setTheme(platform::Theme value) override { theme = value; }
  void setBackground(platform::Colour colour) override { backgroundColour = colour; }
  // Answers the boot colour until a background has been set.
  platform::Colour background() const override { return backgroundColour.value_or(platform::bootColour); }
  // With clipboardWorks false the copy is refused and the clipboard keeps its earlier content, so
  // tests can simulate a failing clipboard.
  bool setClipboardText(std::string_view text) override {
    if (!clipboardWorks) return false;
    clipboard = std::string(text);
    return true;
  }
  std::optional<std::string> clipboardText() const override { return clipboard; }
  std::vector<std::string> preferredLocales() const override { return locales; }
  bool touchScreen() const override { return touch; }

  bool fullscreenOn = false;
  bool onTop = false;
  bool closeRequested = false;
  std::optional<platform::Theme> theme;
  std::optional<platform::Colour> backgroundColour;
  bool clipboardWorks = true;
  std::optional<std::string> clipboard;
  // locales and touch are returned exactly as a test sets them.
  std::vector<std::string> locales;
  bool touch = false;
};

}  // namespace nook::testing
