// The application's icon, drawn as pixel art like the room: a cat sitting on a window sill
// against the night sky, with a crescent moon and a pot plant. Two hand-set masters (16 and 32
// cells) are enlarged by whole numbers only, so every size keeps hard square pixels: 16 and
// 48 come from the small master, 32, 64, 128 and 256 from the large one.
#include "tools/bake/app_icon.h"

#include <stdexcept>
#include <string_view>

#include "tools/bake/index_image.h"

namespace nook::bake {

namespace {

struct Ink {
  char cell;
  std::uint32_t rgb;  // the palette colour of the same role in the room
};

// '.' is transparent.
constexpr Ink inks[] = {
    {'o', 0x2e1c14},  // outline (gap)
    {'w', 0xc47a5e},  // wall (wallA)
    {'x', 0xb06a50},  // wall in shade (wallB)
    {'F', 0x84502e},  // window frame (wood)
    {'f', 0xa86e40},  // lit edge of the frame (woodHi)
    {'S', 0x121a38},  // sky at the top (skyTop)
    {'A', 0x16224a},  // sky (skyHigh)
    {'s', 0x22356a},  // sky haze (skyHaze)
    {'L', 0x2a4072},  // sky at the horizon (skyLow)
    {'M', 0xe8e8c4},  // moon and stars (star)
    {'*', 0xe8e8c4},  // a star
    {'C', 0x1a1320},  // the cat against the sky
    {'c', 0x3a2e48},  // moonlight on the cat's back
    {'e', 0xe0b45a},  // the cat's eyes (brass)
    {'H', 0xcc9460},  // top of the sill (floorHi)
    {'d', 0x5a3420},  // front of the sill (woodD)
    {'p', 0xc4643e},  // plant pot (pot)
    {'l', 0x5ea444},  // leaves (leaf)
    {'k', 0x3a7030},  // leaves in shade (leafD)
};

// clang-format off
constexpr std::string_view small[] = {
    ".oooooooooooooo.",
    "owwwwwwwwwwwwwwo",
    "owFFFFFFFFFFFFwo",
    "owFSSSSSS*SMMFwo",
    "owFS*SSSSSSSMFwo",
    "owFSSSSSSSSMMFwo",
    "owFSCSSSCSSSSFwo",
    "owFsCCCCCssssFwo",
    "owFsCeCeCssssFwo",
    "owFsCCCCCsssLFwo",
    "owFsCCCCCCslLFwo",
    "owFsCCCCCCCllFwo",
    "owFsCCCCCCCCpFwo",
    "oHHHHHHHHHHHHHHo",
    "oddddddddddddddo",
    ".oooooooooooooo.",
};
// clang-format on

// clang-format off
constexpr std::string_view large[] = {
    ".oooooooooooooooooooooooooooooo.",
    "oowwwwwwwwwwwwwwwwwwwwwwwwwwwwoo",
    "owwwwwwwwwwwwwwwwwwwwwwwwwwwwwwo",
    "owwffffffffffffffffffffffffffwwo",
    "owwfFFFFFFFFFFFFFFFFFFFFFFFFFwwo",
    "owwfFSSSSSSSSSSSSSSSSSSSSSSFFwwo",
    "owwfFSSSSSSSSSMSSSSSSMMMSSSFFwwo",
    "owwfFSSSMSSSSSSSSSSSSSMMMSSFFwwo",
    "owwfFSSSSSSSSSSSSSSSSSSMMSSFFwwo",
    "owwfFSSSSSSSSSSSSSMSSSSMMSSFFwwo",
    "owwfFASACASASCSASASASAMMMASFFwwo",
    "owwfFAAACCAACCAAAAAAAMMMAAAFFwwo",
    "owwfFAAACCCCCcAAAAAAAAAAAAAFFwwo",
    "owwfFAAACeCCeCAAAAAAAAAAAAAFFwwo",
    "owwfFAAACCCCCCAAAAAAAAAAAMAFFwwo",
    "owwfFAsACCCCCCsAsAsAsAsAlAsFFwwo",
    "owwfFssssCCCCCssssssssslslsFFwwo",
    "owwfFsssCCCCCCcsssssssllllsFFwwo",
    "owwfFsssCCCCCCCsssssCllklllFFwwo",
    "owwfFLsCCCCCCCCcsLsCCLkllksFFwwo",
    "owwfFLLCCCCCCCCcLLLCCppppppFFwwo",
    "owwfFLLCCCCCCCCCCCCCLLppppLFFwwo",
    "owwfFLLCCCCCCCCCCCCCLLppppLFFwwo",
    "oHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHo",
    "offffffffffffffffffffffffffffffo",
    "oddddddddddddddddddddddddddddddo",
    "owxxxxxxxxxxxxxxxxxxxxxxxxxxxxwo",
    "owxxxxxxxxxxxxxxxxxxxxxxxxxxxxwo",
    "owxxxxxxxxxxxxxxxxxxxxxxxxxxxxwo",
    "owxxxxxxxxxxxxxxxxxxxxxxxxxxxxwo",
    "oowwwwwwwwwwwwwwwwwwwwwwwwwwwwoo",
    ".oooooooooooooooooooooooooooooo.",
};
// clang-format on

template <std::size_t N>
std::vector<std::uint8_t> enlarge(const std::string_view (&master)[N], int size) {
  const int scale = size / static_cast<int>(N);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const char cell = master[y / scale][static_cast<std::size_t>(x / scale)];
      if (cell == '.') continue;
      const Ink* ink = nullptr;
      for (const Ink& candidate : inks)
        if (candidate.cell == cell) ink = &candidate;
      if (!ink) throw std::logic_error(std::string("the icon uses an unknown cell '") + cell + "'");
      const auto at = static_cast<std::size_t>((y * size + x) * 4);
      rgba[at] = static_cast<std::uint8_t>(ink->rgb >> 16);
      rgba[at + 1] = static_cast<std::uint8_t>(ink->rgb >> 8);
      rgba[at + 2] = static_cast<std::uint8_t>(ink->rgb);
      rgba[at + 3] = 255;
    }
  }
  return rgba;
}

}  // namespace

std::vector<std::uint8_t> appIconPng(int size) {
  if (size % 32 == 0) return encodeRgbaPng(size, size, enlarge(large, size));
  if (size % 16 == 0) return encodeRgbaPng(size, size, enlarge(small, size));
  throw std::invalid_argument("the icon is drawn at multiples of 16 pixels only, not " + std::to_string(size));
}

}  // namespace nook::bake
