// The boot screen's own colours, 0xrrggbb. They are fixed (not from the content bundle) because
// the boot screen shows before any bundle is read.
#pragma once

#include <cstdint>

#include "ui/page_pattern.h"

namespace nook::ui::boot {

inline constexpr std::uint32_t background = pageColour;
inline constexpr std::uint32_t dots = pageDotColour;
inline constexpr std::uint32_t accent = 0xd9a441;
inline constexpr std::uint32_t line = 0x34343c;
inline constexpr std::uint32_t wall = 0xc47a5e;
inline constexpr std::uint32_t wallStripe = 0xb06a50;
inline constexpr std::uint32_t sky1 = 0x121a38;
inline constexpr std::uint32_t sky2 = 0x16224a;
inline constexpr std::uint32_t sky3 = 0x1c2a58;
inline constexpr std::uint32_t sky4 = 0x2a4072;
inline constexpr std::uint32_t roof = 0x0a0e20;
inline constexpr std::uint32_t lit = 0xe8b850;
inline constexpr std::uint32_t moon = 0xf6eec4;
inline constexpr std::uint32_t moonShade = 0xe0d6a8;
inline constexpr std::uint32_t star = 0xe8e8c4;
inline constexpr std::uint32_t frame = 0xece0c0;
inline constexpr std::uint32_t curtain = 0xa83a44;
inline constexpr std::uint32_t curtainFold = 0x782630;
inline constexpr std::uint32_t brass = 0xe0b45a;
inline constexpr std::uint32_t woodHighlight = 0xa86e40;
inline constexpr std::uint32_t wood = 0x5a3420;
inline constexpr std::uint32_t cat = 0xa2a3ae;
inline constexpr std::uint32_t catDark = 0x62636f;

// Interface colours the failure panel borrows from the dark theme.
inline constexpr std::uint32_t panelText = 0xe8e4dc;

}  // namespace nook::ui::boot
