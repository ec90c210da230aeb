/*
 * Converts between "#rrggbb" text and byte triples and blends two colours channel by channel.
 */
#include "core/colour.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"

namespace nook {

namespace {

// Returns -1 for any character that is not a hexadecimal digit, which parseHex rejects.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Rgb> parseHex(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  Rgb out{};
  for (int i = 0; i < 3; ++i) {
    const int hi = hexDigit(text[1 + 2 * i]);
    const int lo = hexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For example, "#1A2b3C" gives 26, 43 and 60.
    out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return out;
}

std::string toHex(const Rgb& colour) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out = "#";
  for (std::uint8_t c : colour) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

Rgb mixRgb(const Rgb& a, const Rgb& b, double t) {
  Rgb out{};
  for (int i = 0; i < 3; ++i) {
    // For example, a=10, b=20 and t=0.25 give 12.5, which rounds to 13. A t outside 0..1
    // extrapolates, and the clamp keeps the result a byte.
    const double v = roundHalfUp(a[i] + (double(b[i]) - a[i]) * t);
    out[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
  }
  return out;
}

std::string mixHex(std::string_view a, std::string_view b, double t) {
  return toHex(mixRgb(parseHex(a).value_or(Rgb{}), parseHex(b).value_or(Rgb{}), t));
}

}  // namespace nook
