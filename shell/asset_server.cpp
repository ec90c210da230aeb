#include "shell/asset_server.h"

#include "shell/content_type.h"

namespace nook {

namespace {

// Replaces every occurrence; answers whether there was one.
bool replaceAll(std::string& text, std::string_view from, std::string_view to) {
  bool replaced = false;
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    replaced = true;
  }
  return replaced;
}

}  // namespace

AssetServer::AssetServer(const AssetTable& table, WebOrigins origins) : table_(table), origins_(std::move(origins)) {
  for (const auto& entry : table_.entries())
    if (contentTypeFor(entry.key).starts_with("text/javascript"))
      scriptHashes_.push_back(scriptHashSource(*table_.read(entry.key)));
}

AssetResponse AssetServer::serve(std::string_view request, std::string_view nonce) const {
  AssetResponse response;
  const auto key = resolveRequest(table_, request);
  if (!key) {
    response.contentType = "text/plain; charset=utf-8";
    response.body = "not found";
    return response;
  }
  response.status = 200;
  response.key = *key;
  response.contentType = std::string(contentTypeFor(*key));
  response.body = *table_.read(*key);
  // Decided by the type the page is served with, so a page whose name is written in capitals
  // still carries its policy.
  if (response.contentType.starts_with("text/html")) {
    const bool styled = replaceAll(response.body, styleNoncePlaceholder, nonce);
    auto hashes = scriptHashes_;
    for (const auto script : inlineScripts(response.body)) hashes.push_back(scriptHashSource(script));
    response.contentSecurityPolicy = contentSecurityPolicy(origins_, hashes, styled ? nonce : std::string_view());
  }
  return response;
}

}  // namespace nook
