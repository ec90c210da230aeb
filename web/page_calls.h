// The page's own facilities, called from C++: each is a few lines of JavaScript over a browser
// API (page_calls.cpp), answering a neutral value when the browser refuses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nook::web::page {

bool visible();
int touchPoints();
// navigator.languages, else navigator.language; may be empty.
std::vector<std::string> languages();
// The locale the browser writes dates and times in ("de-AT"), and the device's time zone by its
// IANA name, as Intl.DateTimeFormat resolves them; empty when the browser does not tell.
std::string timeLocale();
std::string timeZone();
// The screen wake lock where the browser offers one; refusals are ignored.
void wakeLock(bool on);
bool canFullscreen();
bool fullscreen();
// False when the browser refused at once (a later refusal is only reported to the console).
bool setFullscreen(bool on);
// Starts writing the text to the clipboard; false when the browser has no clipboard.
bool copyText(std::string_view text);

// The page's local storage; none / false on any failure (a private window may throw).
std::optional<std::string> storageRead(std::string_view key);
bool storageWrite(std::string_view key, std::string_view text);
void storageRemove(std::string_view key);

// The page's origin ("http://127.0.0.1:8080").
std::string origin();
// Takes the "locale" parameter out of the page address (replacing the history entry); empty
// when there is none.
std::string takeLocaleParameter();
// Opens the address in a new browsing context that cannot reach this page.
void openInNewTab(std::string_view url);
// Offers the text to the share sheet, then the clipboard; the answer comes later, so this
// answers what it started: "shared" when a share sheet took it, "copied", or "failed".
std::string share(std::string_view text);
// The colour-scheme and theme-colour meta elements.
void appearance(std::string_view scheme);

// Tells the page the view has mounted: the boot watchdog stands down and the page's boot
// screen gives way to the one drawn on the canvas.
void mounted();
// The automation answer line for the page's inspection object.
void answerInspection(std::string_view line);

}  // namespace nook::web::page
