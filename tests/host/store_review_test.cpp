/*
 * Checks the review address built for each distribution channel from the store listing
 * identifiers. Each store channel gets its own address, while channels without a review page, an
 * empty channel and empty identifiers all give an empty string. Identifiers are percent-encoded
 * before they go into an address.
 */
#include "host/store_review.h"

#include <gtest/gtest.h>

namespace nook {
namespace {

TEST(StoreReview, AddressPerChannel) {
  StoreListings listings;
  listings.appleId = "123456";
  listings.microsoftProductId = "9NK0TEST";
  struct Case {
    const char* channel;
    const char* address;
  } cases[] = {
      {"play", "https://play.google.com/store/apps/details?id=me.brindle.nook"},
      {"app-store", "https://apps.apple.com/app/id123456?action=write-review"},
      {"mac-app-store", "macappstore://apps.apple.com/app/id123456?action=write-review"},
      {"microsoft-store", "ms-windows-store://review/?ProductId=9NK0TEST"},
      {"direct", ""},
      {"web", ""},
      {"", ""},
  };
  // The channel is streamed into each failure so that a broken row names its channel. The play row
  // expects me.brindle.nook although the listings carry only the Apple and Microsoft identifiers.
  for (const auto& c : cases) EXPECT_EQ(reviewAddress(c.channel, listings), c.address) << c.channel;
}

TEST(StoreReview, MissingIdentifierGivesNoAddress) {
  StoreListings listings;
  listings.appleId = "";
  listings.microsoftProductId = "";
  EXPECT_EQ(reviewAddress("app-store", listings), "");
  EXPECT_EQ(reviewAddress("microsoft-store", listings), "");
}

TEST(StoreReview, IdentifierIsPercentEncoded) {
  StoreListings listings;
  listings.microsoftProductId = "a b&c/{id}";
  EXPECT_EQ(reviewAddress("microsoft-store", listings), "ms-windows-store://review/?ProductId=a%20b%26c%2F%7Bid%7D");
}

TEST(StoreReview, ConfiguredListingsKeepTheApplicationIdentifierForPlay) {
  EXPECT_EQ(reviewAddress("play", configuredStoreListings()),
            "https://play.google.com/store/apps/details?id=me.brindle.nook");
}

}  // namespace
}  // namespace nook
