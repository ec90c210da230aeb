// The content security policy attached to every HTML page the asset origin serves. The two web
// origins are build-time configuration; the script hashes come from the table (every script
// file, plus the page's own inline scripts) and a fresh style nonce is made per response.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nook {

struct WebOrigins {
  std::string productSite;  // "https://" + the product web site host
  std::string maker;        // "https://" + the maker's second host
};

// "'sha256-" + Base64 of the SHA-256 digest + "'".
std::string scriptHashSource(std::string_view script);

// The bodies of the inline <script> elements (those without a src attribute) of a page.
std::vector<std::string_view> inlineScripts(std::string_view html);

// The policy text, directive by directive; an empty nonce adds none.
std::string contentSecurityPolicy(const WebOrigins& origins, const std::vector<std::string>& scriptHashes,
                                  std::string_view styleNonce);

// A fresh random nonce (16 random bytes, Base64).
std::string freshNonce();

}  // namespace nook
