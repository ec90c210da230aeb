#include "content/url_origin.h"

#include <memory>

#include <curl/curl.h>

namespace nook {

namespace {

struct UrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlFree>;

// Answers nullopt when curl lacks the part; otherwise a copy, with curl's buffer freed.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned int flags) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK) return std::nullopt;
  std::string copy(text);
  curl_free(text);
  return copy;
}

Url parsed(std::string_view text) {
  Url url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK) return nullptr;
  return url;
}

}  // namespace

std::optional<std::string> originOf(std::string_view text) {
  const Url url = parsed(text);
  if (!url) return std::nullopt;
  std::optional<std::string> scheme = part(url.get(), CURLUPART_SCHEME, 0);
  if (!scheme || (*scheme != "http" && *scheme != "https")) return std::nullopt;
  // A URL carrying a user or password has no origin.
  if (part(url.get(), CURLUPART_USER, 0) || part(url.get(), CURLUPART_PASSWORD, 0)) return std::nullopt;
  const std::optional<std::string> host = part(url.get(), CURLUPART_HOST, 0);
  // CURLU_DEFAULT_PORT fills in the scheme's port, so an https URL with an upper-case host and no
  // port gives the same origin as its lower-case form with :443 written out.
  const std::optional<std::string> port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!host || host->empty() || !port) return std::nullopt;
  std::string lowerHost = *host;
  for (char& c : lowerHost)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return *scheme + "://" + lowerHost + ":" + *port;
}

std::optional<std::string> resolvedAgainst(std::string_view from, std::string_view to) {
  const Url url = parsed(from);
  // Setting the target on the parsed source resolves a relative target against it.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(to).c_str(), 0) != CURLUE_OK) return std::nullopt;
  return part(url.get(), CURLUPART_URL, 0);
}

bool redirectAllowed(std::string_view from, std::string_view to) {
  const std::optional<std::string> target = resolvedAgainst(from, to);
  if (!target) return false;
  const std::optional<std::string> here = originOf(from);
  const std::optional<std::string> there = originOf(*target);
  // Both sides need an origin, and the two must match exactly.
  return here && there && *here == *there;
}

}  // namespace nook
