/*
 * Builds the content security policy text for served pages. inlineScripts pulls out the bodies of
 * script elements without a src attribute, scriptHashSource turns each body into a SHA-256 hash
 * source, and contentSecurityPolicy joins those hashes and an optional style nonce from freshNonce
 * into the directive list. Hashing, random bytes and Base64 come from OpenSSL.
 */
#include "shell/security_policy.h"

#include <cctype>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "shell/lower_case.h"

namespace nook {

namespace {

std::string base64(const unsigned char* bytes, std::size_t size) {
  // EVP_EncodeBlock writes 4 characters for each started group of 3 bytes, then a terminating NUL,
  // hence the extra byte; the resize drops the NUL. A 32-byte digest gives 44 characters, a
  // 16-byte nonce 24.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Whether a start tag's attribute text (lower case) has an attribute named src. Attribute
// values are skipped whole, so a value that merely contains "src" does not count.
bool hasSrcAttribute(std::string_view attributes) {
  std::size_t i = 0;
  while (i < attributes.size()) {
    while (i < attributes.size() && (isSpace(attributes[i]) || attributes[i] == '/')) ++i;
    const std::size_t nameStart = i;
    while (i < attributes.size() && !isSpace(attributes[i]) && attributes[i] != '=' && attributes[i] != '/') ++i;
    if (attributes.substr(nameStart, i - nameStart) == "src") return true;
    while (i < attributes.size() && isSpace(attributes[i])) ++i;
    // A name without "=" is a valueless attribute, and the loop goes on to the next name.
    if (i >= attributes.size() || attributes[i] != '=') continue;
    ++i;
    while (i < attributes.size() && isSpace(attributes[i])) ++i;
    if (i < attributes.size() && (attributes[i] == '"' || attributes[i] == '\'')) {
      const auto end = attributes.find(attributes[i], i + 1);
      // An unclosed quote swallows the rest of the text, so no later name is seen.
      i = end == std::string_view::npos ? attributes.size() : end + 1;
    } else {
      while (i < attributes.size() && !isSpace(attributes[i])) ++i;
    }
  }
  return false;
}

}  // namespace

std::string scriptHashSource(std::string_view script) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(script.data()), script.size(), digest);
  return "'sha256-" + base64(digest, sizeof digest) + "'";
}

std::vector<std::string_view> inlineScripts(std::string_view html) {
  std::vector<std::string_view> scripts;
  // Matching runs on a lower-cased copy of the same length, so its offsets slice the original html
  // and the returned bodies keep their case.
  const std::string lower = lowerCase(html);
  std::size_t at = 0;
  while ((at = lower.find("<script", at)) != std::string::npos) {
    // 7 is the length of "<script".
    const std::size_t nameEnd = at + 7;
    // "<scripts>" or "<script-x>" are other elements.
    if (nameEnd < lower.size() && !isSpace(lower[nameEnd]) && lower[nameEnd] != '>') {
      at = nameEnd;
      continue;
    }
    const std::size_t tagEnd = lower.find('>', nameEnd);
    if (tagEnd == std::string::npos) break;
    const std::size_t close = lower.find("</script", tagEnd + 1);
    // A tag without '>' or a script without a closing tag ends the scan, and that last script is
    // not returned.
    if (close == std::string::npos) break;
    if (!hasSrcAttribute(std::string_view(lower).substr(nameEnd, tagEnd - nameEnd)))
      scripts.push_back(html.substr(tagEnd + 1, close - tagEnd - 1));
    // 8 is the length of "</script"; the search resumes just past it.
    at = close + 8;
  }
  return scripts;
}

std::string contentSecurityPolicy(const WebOrigins& origins, const std::vector<std::string>& scriptHashes,
                                  std::string_view styleNonce) {
  std::string styles = "'self' 'unsafe-inline'";
  if (!styleNonce.empty()) styles += " 'nonce-" + std::string(styleNonce) + "'";
  std::string scripts = "'self'";
  for (const auto& hash : scriptHashes) scripts += " " + hash;
  return "default-src 'self'; img-src 'self' data: blob:; font-src 'self' data:; media-src 'self' data: blob:; "
         "style-src " +
         styles + "; script-src " + scripts +
         "; worker-src 'self' blob:; "
         "connect-src 'self' ipc: http://ipc.localhost " +
         origins.productSite + " " + origins.maker;
}

std::string freshNonce() {
  unsigned char bytes[16];
  // Throws rather than returning a nonce made from unfilled bytes.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a nonce");
  return base64(bytes, sizeof bytes);
}

}  // namespace nook
