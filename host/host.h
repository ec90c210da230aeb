// The front end's only way to the platform. Everything that depends on where the game runs
// (storage, fullscreen, quitting, languages, distribution channel, links, store review, sharing,
// window colours, the back button, the embedded files) goes through a Host. Every operation is
// safe to call: platform failures become neutral results (none, false, "direct", "failed"),
// never exceptions. Calls are made from the front end's main thread and return when the native
// side is done; a storage write is then accepted and reaches the disk shortly after, in the
// background, and for certain before the program ends normally.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nook {

// What the user should be told about the storage: a damaged store that was set aside at start
// for a fresh one, and writes that fail now (they are kept and tried again).
struct StorageTrouble {
  bool setAside = false;
  bool unwritable = false;
};

// Persistent key -> text storage. Callers store JSON text and treat none as an absent record.
class HostStorage {
 public:
  virtual ~HostStorage() = default;
  // The stored text, or none when absent or on any failure.
  virtual std::optional<std::string> read(std::string_view key) = 0;
  // True when the text is stored (for the native host: accepted by a store whose writes
  // succeed), false on any failure.
  virtual bool write(std::string_view key, std::string_view text) = 0;
  // Failures are ignored.
  virtual void remove(std::string_view key) = 0;
  // The trouble as it stands; a storage that has none to tell answers the default.
  virtual StorageTrouble trouble() { return {}; }
};

class Host {
 public:
  virtual ~Host() = default;

  // "web" for a browser host; the native host answers another fixed value.
  virtual std::string kind() const = 0;
  virtual HostStorage& storage() = 0;

  // Whether the fullscreen toggle is offered, and the toggle itself (failures ignored).
  virtual bool canFullscreen() const = 0;
  virtual void toggleFullscreen() = 0;
  // Window choices a desktop offers and others do not (the defaults: not offered, nothing done).
  // Full screen on or off as the user last left it; failures ignored.
  virtual void setFullscreen(bool) {}
  // Keeping the window above the others; failures ignored.
  virtual bool canKeepOnTop() const { return false; }
  virtual void keepOnTop(bool) {}
  // Starting with the user's session: whether it is offered, whether it is on now, and turning
  // it on or off (true when done).
  virtual bool canAutostart() { return false; }
  virtual bool autostart() { return false; }
  virtual bool setAutostart(bool) { return false; }
  // Whether a quit action is offered; quit closes the window, which ends the program.
  virtual bool canQuit() const = 0;
  virtual void quit() = 0;

  // The user's preferred language tags ("de-AT"), most preferred first; never empty.
  virtual std::vector<std::string> locales() = 0;
  // "web", "direct", "microsoft-store", "play", "app-store" or "mac-app-store".
  virtual std::string channel() = 0;
  // Opens a link outside the game; addresses the shell refuses are ignored.
  virtual void openUrl(std::string_view url) = 0;
  virtual void requestReview() = 0;
  // "shared", "copied" or "failed".
  virtual std::string share(std::string_view text) = 0;
  // Tells the window the front end's colour scheme ("light" or "dark") and its background
  // colour (the boot/page background, e.g. "#121214"); failures ignored.
  virtual void appearance(std::string_view scheme, std::string_view background) = 0;
  // Called when the platform's back button is pressed (there is none on the desktop).
  virtual void onBack(std::function<void()> handler) = 0;
  // Ends the application with exit code 0; failures ignored.
  virtual void exit() = 0;

  // The decompressed bytes of the embedded file at an absolute path such as
  // "/bundle/manifest.json", or none when the table has no such file. The path is normalised
  // like a request on the asset origin but never falls back to another file, so a missing
  // bundle file is reported as missing rather than answered with a page.
  virtual std::optional<std::string> asset(std::string_view path) = 0;
};

}  // namespace nook
