// The pixel icons on the GPU, made on first use, and the PixelIcon drawing rule: the glyph fills
// 60 percent of its box, centred, tinted with the given (text) colour. Cells are whole device
// pixels (the nearest whole size to 60 percent), so every cell of an icon is the same size.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "ui/painter.h"
#include "ui/texture.h"

namespace nook::ui {

// Where the glyph of n cells goes inside a box: 60 percent of the box's shorter side, with each
// cell rounded to the nearest whole number of device pixels (at least one), centred on whole
// device pixels.
Rect pixelIconRect(const Rect& box, int cells, double deviceScale);

class IconTextures {
 public:
  void draw(Painter& painter, std::string_view name, const Rect& box, Colour colour);

 private:
  std::map<std::string, Texture, std::less<>> textures_;
};

}  // namespace nook::ui
