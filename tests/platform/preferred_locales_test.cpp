#include "platform/preferred_locales.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace nook::platform {
namespace {

// The locale environment is the system's language list on Linux.
class PreferredLocales : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  }
};

TEST_F(PreferredLocales, LanguageAndCountryBecomeATag) {
  setenv("LANG", "de_AT.UTF-8", 1);
  EXPECT_EQ(systemPreferredLocales(), std::vector<std::string>{"de-AT"});
}

TEST_F(PreferredLocales, TheCLocaleNamesNoLanguage) {
  setenv("LANG", "C.UTF-8", 1);
  EXPECT_TRUE(systemPreferredLocales().empty());
}

}  // namespace
}  // namespace nook::platform
