// The user's preferred languages as language tags, from the system's locale settings.
#pragma once

#include <string>
#include <vector>

namespace nook::platform {

// "de-AT", "en", ...; most preferred first; the "C" and "POSIX" locales name no language.
std::vector<std::string> systemPreferredLocales();

}  // namespace nook::platform
