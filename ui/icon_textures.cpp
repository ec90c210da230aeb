/*
 * Draws named pixel icons from textures made once per name, placed by pixelIconRect.
 */
#include "ui/icon_textures.h"

#include <algorithm>
#include <cmath>

#include "ui/pixel_icons.h"

namespace nook::ui {

Rect pixelIconRect(const Rect& box, int cells, double deviceScale) {
  if (cells <= 0) return {box.centre().x, box.centre().y, 0, 0};
  // For example, a 40 by 30 box at scale 2 with 12 cells gives 30 * 0.6 * 2 / 12 = 3 device pixels
  // per cell, so the side is 18 logical pixels.
  const double wanted = std::min(box.width, box.height) * 0.6 * deviceScale / cells;
  const double cell = std::max(1.0, std::round(wanted)) / deviceScale;
  const double side = cell * cells;
  const Point c = box.centre();
  const double x = std::round((c.x - side / 2) * deviceScale) / deviceScale;
  const double y = std::round((c.y - side / 2) * deviceScale) / deviceScale;
  return {x, y, side, side};
}

void IconTextures::draw(Painter& painter, std::string_view name, const Rect& box, Colour colour) {
  auto found = textures_.find(name);
  if (found == textures_.end()) {
    const RgbaImage mask = pixelIconMask(name);
    // An unknown name has an empty mask and is not cached, so each call looks it up again.
    if (mask.width == 0) return;
    found = textures_.emplace(std::string(name), Texture(mask)).first;
  }
  painter.image(found->second, pixelIconRect(box, found->second.width(), painter.deviceScale()), colour);
}

}  // namespace nook::ui
