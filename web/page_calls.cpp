/*
 * Wraps the browser calls that the game needs from C++. Each EM_JS snippet is a few lines of
 * JavaScript, and each C++ function beside it turns the snippet's answer into a plain value. Texts
 * come back as malloc'ed UTF-8 made by nookPage.text, or as null, and taken copies and frees them.
 * Each wrapper then picks its own fallback for null, usually an empty string. Snippets that touch
 * storage, Intl or fullscreen catch exceptions and answer 0, so a refusal never reaches the C++
 * side as a JavaScript error.
 */
#include "web/page_calls.h"

#include <emscripten.h>
#include <memory>

#include "core/json.h"
#include "web/js_text.h"

// clang-format off
EM_JS(int, js_visible, (), { return document.visibilityState === "visible" ? 1 : 0; });
// The bitwise or turns an undefined maxTouchPoints into 0.
EM_JS(int, js_touch_points, (), { return navigator.maxTouchPoints | 0; });
// The list crosses as one JSON text, because a JavaScript array cannot be handed to C++ directly;
// languages() parses it back.
EM_JS(char*, js_languages, (), {
  const list = (navigator.languages && navigator.languages.length) ? Array.from(navigator.languages)
             : (navigator.language ? [navigator.language] : []);
  return nookPage.text(JSON.stringify(list));
});
// The locale and zone the browser writes dates in; empty when Intl has no answer.
EM_JS(char*, js_time_locale, (), {
  try { return nookPage.text(Intl.DateTimeFormat().resolvedOptions().locale || ""); } catch (e) { return 0; }
});
// Answers null when Intl throws and an empty text when it resolves no zone; timeZone() turns both
// into an empty string.
EM_JS(char*, js_time_zone, (), {
  try { return nookPage.text(Intl.DateTimeFormat().resolvedOptions().timeZone || ""); } catch (e) { return 0; }
});
EM_JS(void, js_wake_lock, (int on), { nookPage.wakeLock(!!on); });
EM_JS(int, js_can_fullscreen, (), { return document.fullscreenEnabled ? 1 : 0; });
EM_JS(int, js_fullscreen, (), { return document.fullscreenElement ? 1 : 0; });
// requestFullscreen and exitFullscreen answer promises, so 1 means only that the request started;
// a later rejection goes only to the console.
EM_JS(int, js_set_fullscreen, (int on), {
  try {
    if (on) { document.documentElement.requestFullscreen().catch((e) => console.warn(e)); }
    else if (document.fullscreenElement) { document.exitFullscreen().catch((e) => console.warn(e)); }
    return 1;
  } catch (e) { return 0; }
});
EM_JS(int, js_copy_text, (const char* text), { return nookPage.copy(UTF8ToString(text)) ? 1 : 0; });
// A missing key answers null rather than an empty text, so storageRead can tell an absent key from
// a stored empty value.
EM_JS(char*, js_storage_read, (const char* key), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key));
    return value === null ? 0 : nookPage.text(value);
  } catch (e) { return 0; }
});
EM_JS(int, js_storage_write, (const char* key, const char* text), {
  try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); return 1; } catch (e) { return 0; }
});
EM_JS(void, js_storage_remove, (const char* key), {
  try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
EM_JS(char*, js_origin, (), { return nookPage.text(location.origin); });
// Removes the parameter and rewrites the current history entry without adding a new one; an absent
// parameter answers "" and leaves the address alone.
EM_JS(char*, js_take_locale, (), {
  const url = new URL(location.href);
  if (!url.searchParams.has("locale")) return nookPage.text("");
  const value = url.searchParams.get("locale");
  url.searchParams.delete("locale");
  try { history.replaceState(history.state, "", url.href); } catch (e) {}
  return nookPage.text(value);
});
// With noopener the new tab gets no window.opener reference back to this page.
EM_JS(void, js_open_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
EM_JS(char*, js_share, (const char* text), { return nookPage.text(nookPage.share(UTF8ToString(text))); });
EM_JS(void, js_appearance, (const char* scheme), { nookPage.appearance(UTF8ToString(scheme)); });
EM_JS(void, js_mounted, (), { nookPage.mounted(); });
EM_JS(void, js_answer_inspection, (const char* line), { nookPage.answer(UTF8ToString(line)); });
// clang-format on

namespace nook::web::page {

bool visible() { return js_visible() != 0; }
int touchPoints() { return js_touch_points(); }

std::vector<std::string> languages() {
  std::vector<std::string> tags;
  // A null answer leaves the list empty, and entries of the parsed array that are not strings are
  // skipped.
  if (std::optional<std::string> text = taken(js_languages())) {
    for (const Json& tag : Json::parse(*text, nullptr, false))
      if (tag.is_string()) tags.push_back(tag.get<std::string>());
  }
  return tags;
}

std::string timeLocale() { return taken(js_time_locale()).value_or(""); }
std::string timeZone() { return taken(js_time_zone()).value_or(""); }

void wakeLock(bool on) { js_wake_lock(on ? 1 : 0); }
bool canFullscreen() { return js_can_fullscreen() != 0; }
bool fullscreen() { return js_fullscreen() != 0; }
bool setFullscreen(bool on) { return js_set_fullscreen(on ? 1 : 0) != 0; }
// The string copies give JavaScript the NUL-terminated text that UTF8ToString reads; the other
// wrappers that take a string_view do the same.
bool copyText(std::string_view text) { return js_copy_text(std::string(text).c_str()) != 0; }

std::optional<std::string> storageRead(std::string_view key) {
  return taken(js_storage_read(std::string(key).c_str()));
}
bool storageWrite(std::string_view key, std::string_view text) {
  return js_storage_write(std::string(key).c_str(), std::string(text).c_str()) != 0;
}
void storageRemove(std::string_view key) { js_storage_remove(std::string(key).c_str()); }

std::string origin() { return taken(js_origin()).value_or(""); }
std::string takeLocaleParameter() { return taken(js_take_locale()).value_or(""); }
void openInNewTab(std::string_view url) { js_open_tab(std::string(url).c_str()); }
// A null answer from the page is reported as "failed".
std::string share(std::string_view text) { return taken(js_share(std::string(text).c_str())).value_or("failed"); }
void appearance(std::string_view scheme) { js_appearance(std::string(scheme).c_str()); }
void mounted() { js_mounted(); }
void answerInspection(std::string_view line) { js_answer_inspection(std::string(line).c_str()); }

}  // namespace nook::web::page
