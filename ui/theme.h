// The interface's dark theme: colours, sizes, radii and durations. Sizes are logical pixels.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ui/geometry.h"
#include "ui/motion.h"
#include "ui/page_pattern.h"

namespace nook::ui::theme {

inline constexpr Colour page = Colour::hex(pageColour);
inline constexpr Colour panel = Colour::hex(pageDotColour);
inline constexpr Colour raised = Colour::hex(0x24242a);
inline constexpr Colour line = Colour::hex(0x34343c);
inline constexpr Colour text = Colour::hex(0xe8e4dc);
inline constexpr Colour dimText = Colour::hex(0x9a958c);
inline constexpr Colour faintText = Colour::hex(0x8f8b85);
inline constexpr Colour accent = Colour::hex(0xd9a441);
inline constexpr Colour shadow = Colour::hex(0x000000, 0x8c / 255.0f);

inline constexpr double controlSmall = 36;
inline constexpr double controlMedium = 44;
inline constexpr double controlLarge = 56;

inline constexpr double radiusSmall = 8;
inline constexpr double radiusMedium = 12;
inline constexpr double radiusLarge = 16;
inline constexpr double pill = 1e6;  // clamped to half the shorter side when drawn

inline constexpr double mediumWidth = 1100.0 * 2 / 3;

inline constexpr double focusRingWidth = 2;
inline constexpr double focusRingGap = 2;

// Text sizes that follow the window height: small = clamp(13, 1.5 vh, 16), body = clamp(14, 1.8 vh, 20).
inline double smallText(double viewportHeight) { return std::clamp(viewportHeight * 0.015, 13.0, 16.0); }
inline double bodyText(double viewportHeight) { return std::clamp(viewportHeight * 0.018, 14.0, 20.0); }

// Sheets and tips move for 0.3 s; nothing moves when the user prefers reduced motion.
inline double transitionMs(Motion motion) { return motion == Motion::reduced ? 0 : 300; }

}  // namespace nook::ui::theme
