#include "interface/storage_notices.h"

#include <gtest/gtest.h>

namespace nook {
namespace {

TEST(StorageNotices, EachTroubleIsToldOnceInTheOrderItCame) {
  StorageNotices notices;
  noteStorageTrouble(notices, {});
  EXPECT_TRUE(notices.waiting.empty());
  noteStorageTrouble(notices, {false, true});
  noteStorageTrouble(notices, {true, true});
  EXPECT_EQ(notices.waiting, (std::vector<std::string>{"store.unwritable", "store.setAside"}));

  // Dismissed, a trouble that lasts or comes back is not told again in this run.
  notices.waiting.clear();
  noteStorageTrouble(notices, {true, false});
  noteStorageTrouble(notices, {true, true});
  EXPECT_TRUE(notices.waiting.empty());
}

}  // namespace
}  // namespace nook
