// SHA-256 through OpenSSL's one-shot digest.
#include "content/sha256.h"

#include <stdexcept>

#include <openssl/evp.h>

namespace nook {

// Digests bytes with EVP_Digest and spells the 32-byte result as 64 lowercase hex digits, high
// nibble first; a failing digest throws runtime_error.
std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

}  // namespace nook
