// The user's preferred languages as language tags, from the system's locale settings, and the
// locale they want times and dates written in.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nook::platform {

// "de-AT", "en", ...; most preferred first; the "C" and "POSIX" locales name no language.
std::vector<std::string> systemPreferredLocales();

// The language tag of a POSIX locale name: "de_DE.UTF-8@euro" -> "de-DE", "ja" -> "ja"; empty
// for "C", "POSIX" and names that do not start with a language.
std::string tagFromPosixLocale(std::string_view name);

// The locale for times and dates as the C library picks it: LC_ALL, else LC_TIME, else LANG
// (unset and empty variables skipped), as a tag; empty when it names no language. `variable`
// answers an environment variable or null.
std::string timeLocaleFrom(const std::function<const char*(const char*)>& variable);
std::string systemTimeLocale();

}  // namespace nook::platform
