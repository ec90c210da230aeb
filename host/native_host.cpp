/*
 * Implements the host over the desktop shell's request channel. Storage goes through a store
 * handle that is loaded on first use and saved after each change; window and shell commands
 * address the main window; the clipboard, the language list and touch detection come from the
 * surface. Every channel answer is checked for success and for the expected JSON type before use,
 * and any failure falls back to the neutral result. The touch-screen flag switches off the window
 * features and sends sharing to the shell first.
 */
#include "host/native_host.h"

#include <utility>

namespace nook {

namespace {

// Trims whitespace from both ends; empty or all-whitespace text gives an empty view.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view space = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

}  // namespace

// The tablet flag is read from the surface once, here, and stays fixed for the host's lifetime.
NativeHost::NativeHost(RequestChannel& channel, const AssetSource& assets, platform::Surface& surface)
    : channel_(channel), assets_(assets), surface_(surface), tablet_(surface.touchScreen()) {}

std::optional<nlohmann::json> NativeHost::storeHandle() {
  // A failed load is not cached, so the next storage call tries again; a successful handle is kept
  // from then on.
  if (!store_) {
    const auto loaded = channel_.invoke(command::storeLoad, {{"path", storeFileName}});
    if (!loaded.ok) return std::nullopt;
    store_ = loaded.value;
  }
  return store_;
}

bool NativeHost::saveStore(const nlohmann::json& handle) {
  return channel_.invoke(command::storeSave, {{"rid", handle}}).ok;
}

std::optional<std::string> NativeHost::read(std::string_view key) {
  const auto handle = storeHandle();
  if (!handle) return std::nullopt;
  const auto got = channel_.invoke(command::storeGet, {{"rid", *handle}, {"key", key}});
  // A stored value that is not a string reads as absent.
  if (!got.ok || !got.value.is_string()) return std::nullopt;
  return got.value.get<std::string>();
}

bool NativeHost::write(std::string_view key, std::string_view text) {
  const auto handle = storeHandle();
  if (!handle) return false;
  if (!channel_.invoke(command::storeSet, {{"rid", *handle}, {"key", key}, {"value", text}}).ok) return false;
  // If the save fails, the result is false even though the set was accepted, so true means the
  // value was both set and saved.
  return saveStore(*handle);
}

void NativeHost::remove(std::string_view key) {
  const auto handle = storeHandle();
  if (!handle) return;
  // The store is saved only after a successful delete; the save's result is dropped, since remove
  // reports nothing.
  if (channel_.invoke(command::storeDelete, {{"rid", *handle}, {"key", key}}).ok) saveStore(*handle);
}

StorageTrouble NativeHost::trouble() {
  const auto handle = storeHandle();
  // A store that cannot be opened counts as unwritable, with nothing set aside.
  if (!handle) return {false, true};
  const auto got = channel_.invoke(command::storeTrouble, {{"rid", *handle}});
  if (!got.ok || !got.value.is_object()) return {};
  auto nonEmpty = [&](const char* key) {
    // A flag is set only by a present, non-empty string; other types and empty text count as no
    // trouble.
    return got.value.contains(key) && got.value[key].is_string() && !got.value[key].get<std::string>().empty();
  };
  return {nonEmpty("setAside"), nonEmpty("unwritable")};
}

void NativeHost::toggleFullscreen() {
  const auto now = channel_.invoke(command::windowIsFullscreen, {{"label", mainWindowLabel}});
  // The current state is read first; if it cannot be read as a boolean, nothing is toggled.
  if (!now.ok || !now.value.is_boolean()) return;
  channel_.invoke(command::windowSetFullscreen, {{"label", mainWindowLabel}, {"value", !now.value.get<bool>()}});
}

void NativeHost::setFullscreen(bool on) {
  channel_.invoke(command::windowSetFullscreen, {{"label", mainWindowLabel}, {"value", on}});
}

void NativeHost::keepOnTop(bool on) {
  channel_.invoke(command::windowSetAlwaysOnTop, {{"label", mainWindowLabel}, {"value", on}});
}

// Offered when the shell can tell whether the entry is there (it knows where it goes).
bool NativeHost::canAutostart() {
  // Tablets never offer it; on the desktop it is offered when the enabled query succeeds, whatever
  // that query answers.
  return !tablet_ && channel_.invoke(command::autostartIsEnabled, nlohmann::json::object()).ok;
}

bool NativeHost::autostart() {
  const auto enabled = channel_.invoke(command::autostartIsEnabled, nlohmann::json::object());
  // A failed query or a non-boolean answer reads as off.
  return enabled.ok && enabled.value.is_boolean() && enabled.value.get<bool>();
}

bool NativeHost::setAutostart(bool on) {
  return channel_.invoke(on ? command::autostartEnable : command::autostartDisable, nlohmann::json::object()).ok;
}

void NativeHost::quit() { channel_.invoke(command::windowClose, {{"label", mainWindowLabel}}); }

std::vector<std::string> NativeHost::locales() {
  auto tags = surface_.preferredLocales();
  // A system that names no language still has one: the list is never empty.
  if (tags.empty()) tags.push_back("en-US");
  return tags;
}

std::string NativeHost::channel() {
  const auto answer = channel_.invoke(command::shellChannel, nlohmann::json::object());
  // A failed or non-string answer falls back to "direct".
  if (!answer.ok || !answer.value.is_string()) return "direct";
  return answer.value.get<std::string>();
}

void NativeHost::openUrl(std::string_view url) { channel_.invoke(command::openUrl, {{"url", url}}); }

void NativeHost::requestReview() { channel_.invoke(command::shellRequestReview, nlohmann::json::object()); }

// The desktop has no share sheet, so sharing goes straight to the clipboard.
std::string NativeHost::clipboardFallback(std::string_view text) {
  return surface_.setClipboardText(text) ? "copied" : "failed";
}

std::string NativeHost::share(std::string_view text) {
  if (tablet_) {
    // On a tablet, a failed shell share falls through to the clipboard; on the desktop, the shell
    // is never asked.
    const auto shared = channel_.invoke(command::shellShare, {{"payload", {{"text", text}}}});
    if (shared.ok) return "shared";
  }
  return clipboardFallback(text);
}

void NativeHost::appearance(std::string_view scheme, std::string_view background) {
  // The background colour is trimmed before sending, so padded text reaches the shell as a bare
  // value.
  channel_.invoke(command::shellAppearance,
                  {{"payload", {{"appearance", scheme}, {"background", trimmed(background)}}}});
}

// The desktop has no back button; nothing ever calls the handler.
void NativeHost::onBack(std::function<void()>) {}

void NativeHost::exit() { channel_.invoke(command::processExit, {{"code", 0}}); }

std::optional<std::string> NativeHost::asset(std::string_view path) { return assets_.read(path); }

}  // namespace nook
