/*
 * Turns the system's locale settings into language tags, either from SDL's list of preferred
 * locales without C, POSIX or repeats, or from the POSIX name in LC_ALL, LC_TIME or LANG for the
 * time locale. timeLocaleFrom takes the variable lookup as a function, and systemTimeLocale hands
 * it getenv.
 */
#include "platform/preferred_locales.h"

#include <SDL.h>
#include <cctype>
#include <cstdlib>

namespace nook::platform {

namespace {

bool lettersOnly(std::string_view text) {
  for (char c : text)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  // An empty string fails too, so an empty language or territory is rejected.
  return !text.empty();
}

}  // namespace

std::vector<std::string> systemPreferredLocales() {
  std::vector<std::string> tags;
  // Works without SDL_Init: on Linux it reads the locale environment variables.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return tags;
  // SDL ends its list with an entry whose language is null.
  for (const SDL_Locale* locale = locales; locale->language; ++locale) {
    const std::string_view language = locale->language;
    if (language.empty() || language == "C" || language == "POSIX") continue;
    std::string tag(language);
    if (locale->country && *locale->country) tag += std::string("-") + locale->country;
    bool seen = false;
    // First appearance wins and order is kept: "en-US" listed twice is added once.
    for (const auto& earlier : tags) seen = seen || earlier == tag;
    if (!seen) tags.push_back(std::move(tag));
  }
  SDL_free(locales);
  return tags;
}

std::string tagFromPosixLocale(std::string_view name) {
  // language[_territory][.codeset][@modifier]
  name = name.substr(0, name.find_first_of(".@"));
  const std::string_view language = name.substr(0, name.find('_'));
  // Example: "en_US.UTF-8@euro" is cut to "en_US" and gives the language "en". A language that is
  // not two or three letters yields no tag at all.
  if (language.size() < 2 || language.size() > 3 || !lettersOnly(language)) return {};
  std::string tag;
  for (char c : language) tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // With no underscore the language stands alone: "de" gives "de".
  if (language.size() == name.size()) return tag;
  const std::string_view territory = name.substr(language.size() + 1);
  // A territory other than two letters is dropped and the language kept: "es_419" gives "es".
  if (territory.size() != 2 || !lettersOnly(territory)) return tag;
  tag += '-';
  for (char c : territory) tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tag;
}

std::string timeLocaleFrom(const std::function<const char*(const char*)>& variable) {
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = variable(name);
    // The first non-empty variable decides even when it does not convert: LC_ALL="C" gives an
    // empty tag without looking at LANG.
    if (value && *value) return tagFromPosixLocale(value);
  }
  return {};
}

std::string systemTimeLocale() {
  return timeLocaleFrom([](const char* name) { return std::getenv(name); });
}

}  // namespace nook::platform
