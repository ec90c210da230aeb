// Colours written as "#" and six hexadecimal digits, the form used by every content file
// and by the colour table. Colours pass through unchanged: no colour-space conversion.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nook {

using Rgb = std::array<std::uint8_t, 3>;

// "#rrggbb" in either case; anything else is none.
std::optional<Rgb> parseHex(std::string_view text);
// Lower-case "#rrggbb".
std::string toHex(const Rgb& colour);
// Per-channel round(a + (b - a) * t) clamped to 0..255, halves rounded up.
Rgb mixRgb(const Rgb& a, const Rgb& b, double t);
// mixHex on the text form; an unreadable colour counts as black.
std::string mixHex(std::string_view a, std::string_view b, double t);

}  // namespace nook
