/*
 * Turns SDL's list of preferred locales into language tags, keeping SDL's order. Each tag is the
 * entry's language, plus "-country" when a country is given. Empty, "C" and "POSIX" languages are
 * skipped, and so is any tag already taken.
 */
#include "platform/preferred_locales.h"

#include <SDL.h>
#include <string_view>

namespace nook::platform {

std::vector<std::string> systemPreferredLocales() {
  std::vector<std::string> tags;
  // Works without SDL_Init: on Linux it reads the locale environment variables.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return tags;
  // SDL ends the array with an entry whose language is null.
  for (const SDL_Locale* locale = locales; locale->language; ++locale) {
    const std::string_view language = locale->language;
    if (language.empty() || language == "C" || language == "POSIX") continue;
    std::string tag(language);
    if (locale->country && *locale->country) tag += std::string("-") + locale->country;
    bool seen = false;
    // A linear scan over the tags so far; two entries of de with country AT give a single "de-AT".
    for (const auto& earlier : tags) seen = seen || earlier == tag;
    if (!seen) tags.push_back(std::move(tag));
  }
  // The array is SDL's allocation and is released with SDL_free.
  SDL_free(locales);
  return tags;
}

}  // namespace nook::platform
