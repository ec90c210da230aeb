/*
 * Tests how POSIX locale settings become language tags. tagFromPosixLocale drops the codeset and
 * the modifier and joins language and territory with a hyphen. The C and POSIX locales give no
 * tag. systemPreferredLocales reads the process environment. timeLocaleFrom takes a lookup
 * function instead, so its precedence cases never touch the real environment.
 */
#include "platform/preferred_locales.h"

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace nook::platform {
namespace {

// The locale environment is the system's language list on Linux.
class PreferredLocales : public ::testing::Test {
 protected:
  // All four variables are cleared so that the host's own locale cannot leak into a case.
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

TEST(TagFromPosixLocale, KeepsLanguageAndTerritory) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de-DE"},
      {"en_GB", "en-GB"},
      {"de_AT.UTF-8@euro", "de-AT"},
      {"ja", "ja"},
      {"pt_BR.utf8", "pt-BR"},
      {"sr_RS@latin", "sr-RS"},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
      {"en_US_x", "en"},
      {"1234", ""},
  };
  // "en_US_x" keeps only "en", and an all-digit name gives no tag.
  for (const auto& [name, tag] : cases) EXPECT_EQ(tagFromPosixLocale(name), tag) << name;
}

TEST(TimeLocale, FollowsTheCLibrarysOrder) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* locale;
  };
  const Case cases[] = {
      {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, "de-DE"},
      {"LC_TIME over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_TIME", "en_GB.UTF-8"}}, "en-GB"},
      {"LC_ALL over both", {{"LANG", "en_US"}, {"LC_TIME", "en_GB"}, {"LC_ALL", "fr_FR"}}, "fr-FR"},
      {"an empty variable is unset", {{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, "ja-JP"},
      {"the messages locale does not count", {{"LC_MESSAGES", "de_DE"}, {"LANG", "en_US"}}, "en-US"},
      {"the C locale names none", {{"LC_TIME", "C"}, {"LANG", "de_DE"}}, ""},
      {"nothing set", {}, ""},
  };
  // The lambda answers like getenv, returning nullptr for a name the case does not set.
  for (const Case& c : cases) {
    const auto variable = [&](const char* name) -> const char* {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    // LC_ALL beats LC_TIME, which beats LANG. LC_MESSAGES is ignored, an empty value counts as
    // unset, and a C locale found first gives an empty tag.
    EXPECT_EQ(timeLocaleFrom(variable), c.locale) << c.name;
  }
}

}  // namespace
}  // namespace nook::platform
