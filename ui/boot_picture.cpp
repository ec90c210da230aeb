#include "ui/boot_picture.h"

#include <cmath>
#include <string_view>

#include "ui/boot_colours.h"

namespace nook::ui {

namespace {

// The still part of the art, one character per pixel:
//   '.' wall (striped by column)   ' ' night sky (banded by row)   'f' window frame
//   'o' roofline   'L' the lit window   'm' moon   'n' moon shade   'c' curtain   'd' curtain fold
//   'b' brass   'h' sill highlight   'p' sill wood   's' shadow under the sill   'g' cat   'G' cat shade
constexpr std::array<std::string_view, bootPictureHeight> art = {
    "..........................................", "..........................................",
    "..........................................", "...bb................................bb...",
    "...bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb...", "...bb.ccdcdcc................ccdcdcc.bb...",
    "......ccdcdccffffffffffffffffccdcdcc......", "......ccdcdcc                ccdcdcc......",
    "......ccdcdcc            mmm ccdcdcc......", "......ccdcdcc           mmmmmccdcdcc......",
    "......ccdcdcc           nmmnmccdcdcc......", "......ccdcdcc           nmmmmccdcdcc......",
    "......ccdcdcc     g   g  nmm ccdcdcc......", "......ccdcdc      gG Gg       cdcdcc......",
    "......bbbbbb      ggggG       bbbbbb......", "......ccdcdc      ggggG       cdcdcc......",
    "......ccdcdcc oo   ggG       ccdcdcc......", "......ccdcdccoooo ggggG      ccdcdcc......",
    "......ccdcdccooooggggggG ooo ccdcdcc......", ".....cccdcdccooooggggggG ooo ccdcdccc.....",
    ".....cccdcdccoooggggggggGoLooccdcdccc.....", ".....cccdcdccoooggggggggGoLooccdcdccc.....",
    ".....cccdcdccoooggggggggGooooccdcdccc.....", ".....cccdcdccfffggggggggGffffccdcdccc.....",
    "........hhhhhhhhhhhhhhhhhhhhhhhhhh........", "........pppppppppppppppppppppppppp........",
    "........pppppppppppppppppppppppppp........", ".........ssssssssssssssssssssssss.........",
    "..........................................", "..........................................",
};

constexpr std::array<BootStar, 7> stars = {
    {{14, 8, 0}, {18, 10, 1}, {21, 8, 2}, {15, 12, 2}, {24, 14, 0}, {29, 14, 1}, {13, 15, 1}}};

constexpr std::array<ArtPixel, 2> litWindow = {{{26, 20}, {26, 21}}};

// The tail hangs over the front of the sill and curls right (shape 0) or left (shape 1); the
// last two pixels of each are the darker tip.
constexpr std::array<std::array<ArtPixel, 8>, 2> tails = {{
    {{{25, 23}, {25, 24}, {25, 25}, {25, 26}, {25, 27}, {26, 28}, {27, 28}, {28, 27}}},
    {{{25, 23}, {25, 24}, {25, 25}, {25, 26}, {25, 27}, {24, 28}, {23, 28}, {22, 27}}},
}};

// Milliseconds: whole numbers, so step boundaries fall exactly where they are written.
constexpr double starCycle = 2400;
constexpr double starStepLength = 800;
constexpr double flickerCycle = 5000;
constexpr double tailSwap = 900;

// Opacity of a star in each twinkle step.
constexpr std::array<double, 3> starOpacity = {1.0, 0.35, 0.7};

// Late in its cycle the lit window goes dark twice, briefly, like a faulty bulb.
struct DarkSpan {
  double from;
  double to;
};
constexpr std::array<DarkSpan, 2> flickerDark = {{{3900, 4100}, {4300, 4600}}};

double positiveMod(double x, double m) {
  const double r = std::fmod(x, m);
  return r < 0 ? r + m : r;
}

std::uint8_t mixChannel(std::uint8_t a, std::uint8_t b, double t) {
  return static_cast<std::uint8_t>(std::floor(a + (b - a) * t + 0.5));
}

Rgba8 mix(Rgba8 a, Rgba8 b, double t) {
  return {mixChannel(a[0], b[0], t), mixChannel(a[1], b[1], t), mixChannel(a[2], b[2], t), 255};
}

// The sky darkens upwards in four flat bands of three rows, lightest over the roofs.
Rgba8 skyAt(int y) {
  constexpr std::array<std::uint32_t, 4> bands = {boot::sky1, boot::sky2, boot::sky3, boot::sky4};
  constexpr int glassTop = 7;
  return rgba8(bands[std::min(3, std::max(0, (y - glassTop) / 3))]);
}

Rgba8 stillPixel(char c, int x, int y, bool windowLit) {
  switch (c) {
    case '.': return rgba8(x % 4 == 1 ? boot::wallStripe : boot::wall);
    case ' ': return skyAt(y);
    case 'f': return rgba8(boot::frame);
    case 'o': return rgba8(boot::roof);
    case 'L': return windowLit ? rgba8(boot::lit) : mix(rgba8(boot::lit), rgba8(boot::roof), 0.7);
    case 'm': return rgba8(boot::moon);
    case 'n': return rgba8(boot::moonShade);
    case 'c': return rgba8(boot::curtain);
    case 'd': return rgba8(boot::curtainFold);
    case 'b': return rgba8(boot::brass);
    case 'h': return rgba8(boot::woodHighlight);
    case 'p': return rgba8(boot::wood);
    case 's': return rgba8(boot::wallStripe);
    case 'g': return rgba8(boot::cat);
    case 'G': return rgba8(boot::catDark);
    default: return {0, 0, 0, 0};
  }
}

}  // namespace

BootPictureFrame bootPictureFrame(double ms, Motion motion) {
  BootPictureFrame frame;
  if (motion == Motion::reduced) return frame;
  // Group k runs 800 ms * k ahead (its animation starts with a negative delay).
  for (int group = 0; group < 3; ++group) {
    const double t = positiveMod(ms + group * starStepLength, starCycle);
    frame.starStep[group] = std::min(2, static_cast<int>(t / starStepLength));
  }
  const double flicker = positiveMod(ms, flickerCycle);
  for (const DarkSpan& span : flickerDark) {
    if (flicker >= span.from && flicker < span.to) frame.windowLit = false;
  }
  frame.tail = static_cast<int>(positiveMod(std::floor(ms / tailSwap), 2.0));
  return frame;
}

RgbaImage drawBootPicture(const BootPictureFrame& frame) {
  RgbaImage image(bootPictureWidth, bootPictureHeight);
  for (int y = 0; y < bootPictureHeight; ++y) {
    for (int x = 0; x < bootPictureWidth; ++x) image.set(x, y, stillPixel(art[y][x], x, y, frame.windowLit));
  }
  for (const BootStar& s : stars) {
    const double opacity = starOpacity[frame.starStep[s.group]];
    image.set(s.x, s.y, mix(image.at(s.x, s.y), rgba8(boot::star), opacity));
  }
  const auto& tail = tails[frame.tail == 1 ? 1 : 0];
  for (std::size_t i = 0; i < tail.size(); ++i) {
    image.set(tail[i].x, tail[i].y, rgba8(i + 2 >= tail.size() ? boot::catDark : boot::cat));
  }
  return image;
}

const std::array<BootStar, 7>& bootStars() { return stars; }
const std::array<ArtPixel, 2>& bootLitWindow() { return litWindow; }
const std::array<ArtPixel, 8>& bootTail(int shape) { return tails[shape == 1 ? 1 : 0]; }

}  // namespace nook::ui
