// The twelve pixel icons of the interface, each a 12 by 12 grid ("#" filled, "." empty, rows from
// the top). An icon is drawn in the current text colour at 60 percent of its box, with hard
// edges; a name without a glyph draws nothing.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "ui/rgba_image.h"

namespace nook::ui {

using PixelGlyph = std::array<std::string_view, 12>;

// The glyph of an icon name ("cloud", "rain", "snow", "moon", "close", "home", "info", "wand",
// "bulb", "sun", "sliders", "cat"), or none.
std::optional<PixelGlyph> pixelGlyph(std::string_view name);

// The glyph as a white mask (opaque white cells on transparent) for tinting; an unknown name
// gives an empty image.
RgbaImage pixelIconMask(std::string_view name);

// All names, in the order above.
const std::array<std::string_view, 12>& pixelIconNames();

}  // namespace nook::ui
