#include "core/number_text.h"

#include <charconv>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <fmt/format.h>
#endif

namespace nook {

std::string numberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";  // also -0
#ifdef __EMSCRIPTEN__
  // The page build's standard library has no floating-point to_chars; fmt writes the same
  // shortest text that reads back exactly, choosing fixed or exponent form by its own rule.
  return fmt::format("{}", value);
#else
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#endif
}

}  // namespace nook
