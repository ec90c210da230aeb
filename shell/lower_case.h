// Lower case for the names that compare without case: URL schemes and hosts, HTML tags and
// attributes, HTTP header values. Byte by byte, so UTF-8 text passes through unchanged.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace nook {

inline std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace nook
