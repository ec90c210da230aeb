// Store review addresses per distribution channel. The listing identifiers and the store web
// hosts are build-time configuration; a channel without an address (or without an identifier)
// gives the empty text, and the settings sheet then offers no rating button.
#pragma once

#include <string>
#include <string_view>

namespace nook {

struct StoreListings {
  std::string googlePlayId = "me.brindle.nook";  // the application identifier
  std::string appleId;                           // not listed on Apple's stores yet
  std::string microsoftProductId;                // not listed on the Microsoft Store yet
  std::string googlePlayHost = "play.google.com";
  std::string appleStoreHost = "apps.apple.com";
};

// The listings this build is configured with.
const StoreListings& configuredStoreListings();

// The review address for the channel with the identifier percent-encoded, or "".
std::string reviewAddress(std::string_view channel, const StoreListings& listings);

// Percent-encodes everything but letters, digits and - _ . ! ~ * ' ( ) (as a URI component).
std::string percentEncodeComponent(std::string_view text);

}  // namespace nook
