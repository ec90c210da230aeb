// The sans-serif font built into the executable (a TrueType file's bytes), the last choice
// after the faces fontconfig offers.
#pragma once

#include <string_view>

namespace nook::ui {

std::string_view fallbackFont();

}  // namespace nook::ui
