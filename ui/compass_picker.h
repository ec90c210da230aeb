// The wind direction picker: a radio group drawn as a three-by-three grid of 56 px cells, 6 px
// apart, in the order nw, n, ne, w, (centre), e, sw, s, se. The centre holds an accent arrow
// pointing where the wind blows (the selected bearing turned by 180 degrees).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "ui/rgba_image.h"
#include "ui/texture.h"
#include "ui/widget.h"

namespace nook::ui {

struct CompassPoint {
  std::string_view name;
  double degrees;  // compass bearing the wind comes from
};

// The eight points in grid order (the centre cell is not a point).
const std::array<CompassPoint, 8>& compassPoints();

// Index into compassPoints() of the point nearest to `from` mod 360, counting each point also
// at its value plus 360 (so 350 selects n); on a tie the earlier point in grid order.
std::size_t nearestCompassPoint(double from);

// The centre arrow, white on transparent, pointing `bearing` degrees clockwise from up; bearings
// are whole multiples of 45 degrees (others round to the nearest).
RgbaImage compassArrow(double bearing);

class CompassPicker : public Widget {
 public:
  CompassPicker(std::string label, double from, std::function<void(double)> onPick);
  ~CompassPicker() override;

  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;

  std::size_t selected() const { return selected_; }
  // Shows the point nearest to `from` as checked (the owner's record changed).
  void select(double from) { selected_ = nearestCompassPoint(from); }
  // Texts shown in the cells in place of the bare point names, in compassPoints() order.
  void setPointLabels(std::array<std::string, 8> labels) { labels_ = std::move(labels); }
  // The cell rectangle of grid slot 0..8 (4 is the centre), after arrange().
  Rect cell(int slot) const;

 private:
  class Cell;
  struct Arrow;

  std::string label_;
  std::size_t selected_;
  std::array<std::string, 8> labels_;
  std::function<void(double)> onPick_;
  double textSize_ = 13;
  double labelHeight_ = 0;
  mutable std::unique_ptr<Arrow> arrow_;
};

}  // namespace nook::ui
