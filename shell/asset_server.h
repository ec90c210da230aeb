// Answers requests on the asset origin: the key after normalisation and fallbacks, the
// decompressed bytes, the content type, and for HTML pages the content security policy with
// the script hashes and a fresh style nonce.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/asset_table.h"
#include "shell/security_policy.h"

namespace nook {

// The placeholder a page's inline style element carries in its nonce attribute.
inline constexpr std::string_view styleNoncePlaceholder = "__NOOK_STYLE_NONCE__";

struct AssetResponse {
  int status = 404;  // 200 or 404 ("not found")
  std::string key;   // the table key that answered
  std::string contentType;
  std::string body;
  std::string contentSecurityPolicy;  // HTML responses only
};

class AssetServer {
 public:
  // Hashes every script file of the table once; the table outlives the server.
  AssetServer(const AssetTable& table, WebOrigins origins);

  // nonce: a fresh value per response (freshNonce()); it replaces the page's placeholder and
  // joins style-src only when the page carries the placeholder.
  AssetResponse serve(std::string_view request, std::string_view nonce) const;

  const std::vector<std::string>& scriptHashes() const { return scriptHashes_; }

 private:
  const AssetTable& table_;
  WebOrigins origins_;
  std::vector<std::string> scriptHashes_;
};

}  // namespace nook
