/*
 * Builds store review addresses. reviewAddress picks a template by the exact channel name, and
 * substitute puts the listing identifier into it after percentEncodeComponent has encoded it. An
 * unknown channel, an empty identifier or a template without the marker each give the empty text.
 */
#include "host/store_review.h"

#include <string>

namespace nook {

const StoreListings& configuredStoreListings() {
  // A function-local static, built once on the first call from StoreListings' defaults; every call
  // returns the same object.
  static const StoreListings listings;
  return listings;
}

std::string percentEncodeComponent(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so a multi-byte UTF-8 character becomes one escape for each of its bytes.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // Each escaped byte is two upper-case hex digits, high nibble first: a space (0x20) gives
      // digits[2] and digits[0], so "%20".
      out += digits[c >> 4];
      out += digits[c & 0x0f];
    }
  }
  return out;
}

namespace {

// Each template holds exactly one "{id}"; only the first is replaced.
std::string substitute(std::string address, std::string_view id) {
  // An empty identifier gives the empty text rather than an address that ends at the marker, so a
  // channel without a listing has no address.
  if (id.empty()) return {};
  const auto at = address.find("{id}");
  if (at == std::string::npos) return {};
  return address.replace(at, 4, percentEncodeComponent(id));
}

}  // namespace

// The two Apple channels share appleId and appleStoreHost and differ only in scheme. With the
// defaults, "play" keeps the dots of the identifier as they are, since '.' is a plain character.
std::string reviewAddress(std::string_view channel, const StoreListings& listings) {
  if (channel == "play")
    return substitute("https://" + listings.googlePlayHost + "/store/apps/details?id={id}", listings.googlePlayId);
  if (channel == "app-store")
    return substitute("https://" + listings.appleStoreHost + "/app/id{id}?action=write-review", listings.appleId);
  if (channel == "mac-app-store")
    return substitute("macappstore://" + listings.appleStoreHost + "/app/id{id}?action=write-review", listings.appleId);
  if (channel == "microsoft-store")
    return substitute("ms-windows-store://review/?ProductId={id}", listings.microsoftProductId);
  return {};
}

}  // namespace nook
