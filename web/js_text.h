// JavaScript answers texts as malloc'ed UTF-8, or null when it has none; `taken` copies such an
// answer into a string and frees it.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace nook::web {

inline std::optional<std::string> taken(char* text) {
  if (!text) return std::nullopt;
  std::string copy(text);
  std::free(text);
  return copy;
}

}  // namespace nook::web
