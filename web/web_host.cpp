/*
 * Lets the front end run in an ordinary browser. Locales, fullscreen, sharing, the colour scheme
 * and storage are handed to page calls. Links are opened in a new tab only under the allow-list or
 * the page's own origin. Built-in assets are read from the files loaded with the program, after
 * their paths are normalised.
 */
#include "web/web_host.h"

#include <fstream>
#include <sstream>

#include "web/page_calls.h"

namespace nook::web {

WebHost::WebHost(LinkAllowList allow)
    : allow_(std::move(allow)), origin_(page::origin()), handedLocale_(page::takeLocaleParameter()) {}

bool WebHost::canFullscreen() const { return page::canFullscreen(); }

void WebHost::toggleFullscreen() { page::setFullscreen(!page::fullscreen()); }

// A language handed over in the page address comes first; then the browser's own list.
std::vector<std::string> WebHost::locales() {
  // The tag from the page address comes first, then the browser's languages. When both are empty,
  // the list is "en-US".
  std::vector<std::string> tags;
  if (!handedLocale_.empty()) tags.push_back(handedLocale_);
  for (std::string& tag : page::languages()) tags.push_back(std::move(tag));
  if (tags.empty()) tags.push_back("en-US");
  return tags;
}

// Empties the handed tag, so a second call, and later calls to locales, no longer see it.
std::string WebHost::takeLocale() { return std::exchange(handedLocale_, std::string()); }

void WebHost::openUrl(std::string_view url) {
  // The URL must be the origin followed by '/'. With origin O, "O/help" counts as the page's own,
  // while "O" alone or "O.other" does not.
  const bool ownPage = !origin_.empty() && url.size() > origin_.size() && url.substr(0, origin_.size()) == origin_ &&
                       url[origin_.size()] == '/';
  if (ownPage || linkAllowed(allow_, url)) page::openInNewTab(url);
}

std::string WebHost::share(std::string_view text) { return page::share(text); }

void WebHost::appearance(std::string_view scheme, std::string_view) { page::appearance(scheme); }

// The page loads the built-in bundle's files with the program (Emscripten's preloaded files
// under /bundle); paths are normalised as on the desktop's asset origin, without fallbacks.
std::optional<std::string> WebHost::asset(std::string_view path) {
  std::string normal;
  std::size_t at = 0;
  // The segments between slashes are joined with single slashes. "a//b/" becomes "/a/b", and any
  // "." or ".." segment rejects the path.
  while (at <= path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view segment = path.substr(at, end - at);
    if (!segment.empty()) {
      if (segment == "." || segment == "..") return std::nullopt;
      normal += '/';
      normal += segment;
    }
    at = end + 1;
  }
  // A path of slashes alone names no file.
  if (normal.empty()) return std::nullopt;
  std::ifstream file(normal, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Storage is delegated to the page's local storage.
std::optional<std::string> WebHost::read(std::string_view key) { return page::storageRead(key); }
bool WebHost::write(std::string_view key, std::string_view text) { return page::storageWrite(key, text); }
void WebHost::remove(std::string_view key) { page::storageRemove(key); }

}  // namespace nook::web
