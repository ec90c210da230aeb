/*
 * CompassPicker is a radio group of eight cells around a centre arrow. A fixed table gives each
 * point a name and a from-bearing, and a parallel slot table places it in the three-by-three grid.
 * measure stores the label height that cell() needs; arrange places each Cell child through
 * cell(). Cells read `selected_`, `labels_` and `textSize_` from the picker, and pick sets the
 * selection and reports that point's bearing. draw paints the label and the cells, then the centre
 * arrow. The arrow's texture is cached in the mutable `arrow_` and rebuilt from compassArrow only
 * when the selected bearing changes.
 */
#include "ui/compass_picker.h"

#include <cmath>
#include <utility>

#include "ui/icon_textures.h"
#include "ui/rounded_rect.h"
#include "ui/theme.h"

namespace nook::ui {

namespace {

constexpr double cellSize = 56;
constexpr double cellGap = 6;
constexpr double labelToGridGap = 8;  // below the label, above the grid

// Listed in the same order as the slot table and the cells, so one index serves all three.
constexpr std::array<CompassPoint, 8> points = {
    {{"nw", 315}, {"n", 0}, {"ne", 45}, {"w", 270}, {"e", 90}, {"sw", 225}, {"s", 180}, {"se", 135}}};

// Grid slot (0..8, row by row) of each point.
constexpr std::array<int, 8> slots = {0, 1, 2, 3, 5, 6, 7, 8};

// 12 by 12 arrows: straight up, and up and to the right (45 degrees).
constexpr std::array<std::string_view, 12> arrowUp = {".....##.....", "....####....", "...######...", "..########..",
                                                      ".###.##.###.", "##...##...##", ".....##.....", ".....##.....",
                                                      ".....##.....", ".....##.....", ".....##.....", ".....##....."};
// compassArrow turns this glyph and the upright one a quarter at a time to cover all eight
// directions.
constexpr std::array<std::string_view, 12> arrowDiagonal = {
    ".....#######", "......######", ".......#####", "......######", ".....###.###", "....###...##",
    "...###.....#", "..###.......", ".###........", "###.........", "##..........", "............"};

}  // namespace

const std::array<CompassPoint, 8>& compassPoints() { return points; }

std::size_t nearestCompassPoint(double from) {
  // fmod keeps the sign, so -10 becomes 350 after the correction.
  double f = std::fmod(from, 360.0);
  if (f < 0) f += 360;
  std::size_t best = 0;
  // Larger than any possible distance, so the first point always becomes the best.
  double bestDistance = 1e9;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // For 350, n scores min(350, 10) = 10 against 35 for nw, so n wins; strict less-than keeps the
    // earlier point on a tie.
    const double d = std::min(std::abs(f - points[i].degrees), std::abs(f - (points[i].degrees + 360)));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

RgbaImage compassArrow(double bearing) {
  // Snaps to a multiple of 45 in [0, 360): 100 becomes 90 and -45 becomes 315.
  double b = std::fmod(std::round(bearing / 45) * 45, 360.0);
  if (b < 0) b += 360;
  const int eighth = static_cast<int>(b / 45);
  // Even eighths start from the upright glyph and odd ones from the diagonal; each quarter turn
  // adds 90 degrees, so 315 is the diagonal turned three times.
  const auto& glyph = eighth % 2 == 0 ? arrowUp : arrowDiagonal;
  const int quarterTurns = eighth / 2;
  RgbaImage image(12, 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // Only marked pixels are written.
      if (glyph[y][x] == '.') continue;
      // Turn clockwise a quarter at a time: (x, y) -> (11 - y, x).
      int tx = x;
      int ty = y;
      for (int q = 0; q < quarterTurns; ++q) {
        // One clockwise turn: (11, 0) goes to (11, 11), top-right to bottom-right.
        const int nx = 11 - ty;
        ty = tx;
        tx = nx;
      }
      image.set(tx, ty, {255, 255, 255, 255});
    }
  }
  return image;
}

struct CompassPicker::Arrow {
  // The bearing the texture was built for, compared in draw to decide whether to rebuild it.
  double bearing;
  Texture texture;
};

class CompassPicker::Cell : public Widget {
 public:
  Cell(CompassPicker& picker, std::size_t point) : picker_(picker), point_(point) {}
  Size measure(const LayoutContext&, double) override { return {cellSize, cellSize}; }
  bool interactive() const override { return true; }
  void pointerDown(Point) override { pressed_ = true; }
  void pointerUp(Point p) override {
    // A plain rectangle test, unlike the rounded one the chips use.
    if (std::exchange(pressed_, false) && bounds_.contains(p)) pick();
  }
  void pointerCancel() override { pressed_ = false; }
  bool key(std::string_view key) override {
    if (key != "Enter" && key != " ") return false;
    pick();
    return true;
  }
  void draw(DrawContext& context) const override {
    const bool checked = picker_.selected_ == point_;
    drawFocusRing(context, bounds_, theme::radiusMedium);
    context.painter.box(bounds_, {checked ? theme::accent : theme::raised, checked ? theme::accent : theme::line, 1,
                                  theme::radiusMedium});
    const std::string& label = picker_.labels_[point_];
    const TextStyle style{picker_.textSize_};
    const ShapedText shaped = context.painter.shaper().shape(label, style);
    const double baseline = bounds_.y + (bounds_.height - shaped.ascent - shaped.descent) / 2 + shaped.ascent;
    context.painter.text(shaped, {bounds_.x + (bounds_.width - shaped.width) / 2, baseline},
                         checked ? theme::page : theme::text);
  }

 private:
  void pick() {
    picker_.selected_ = point_;
    // Reports the point's from-bearing, not the arrow's turned bearing.
    if (picker_.onPick_) picker_.onPick_(points[point_].degrees);
  }
  CompassPicker& picker_;
  std::size_t point_;
  bool pressed_ = false;
};

CompassPicker::CompassPicker(std::string label, double from, std::function<void(double)> onPick)
    : label_(std::move(label)), selected_(nearestCompassPoint(from)), onPick_(std::move(onPick)) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The point names stand as labels until setPointLabels replaces them.
    labels_[i] = std::string(points[i].name);
    children_.push_back(std::make_unique<Cell>(*this, i));
  }
}

// Defined here, where Arrow is complete, as the unique_ptr's deleter requires.
CompassPicker::~CompassPicker() = default;

Size CompassPicker::measure(const LayoutContext& context, double) {
  // Stored because cell() offsets every row by it; the grid ignores maxWidth and measures 3 × 56 +
  // 2 × 6 = 180 wide.
  labelHeight_ = context.shaper.lineHeight({context.smallText}) + labelToGridGap;
  return {3 * cellSize + 2 * cellGap, labelHeight_ + 3 * cellSize + 2 * cellGap};
}

void CompassPicker::arrange(const LayoutContext& context, const Rect& rect) {
  // Run again so labelHeight_ matches this context before the cells are placed.
  measure(context, rect.width);
  textSize_ = context.smallText;
  bounds_ = rect;
  // The slot table skips 4, so the centre cell stays free for the arrow.
  for (std::size_t i = 0; i < points.size(); ++i) children_[i]->arrange(context, cell(slots[i]));
}

Rect CompassPicker::cell(int slot) const {
  // Slot 5 is column 2, row 1: bounds_.x + 124 and 62 below the label.
  const int column = slot % 3;
  const int row = slot / 3;
  return {bounds_.x + column * (cellSize + cellGap), bounds_.y + labelHeight_ + row * (cellSize + cellGap), cellSize,
          cellSize};
}

void CompassPicker::draw(DrawContext& context) const {
  context.painter.textLine(label_, {textSize_}, {bounds_.x, bounds_.y}, theme::dimText);
  Widget::draw(context);
  // The arrow shows where the wind blows to: opposite to where it comes from.
  const double bearing = points[selected_].degrees + 180;
  // draw is const, so the cache lives in the mutable `arrow_` and is built only on the first draw
  // or a changed bearing.
  if (!arrow_ || arrow_->bearing != bearing)
    arrow_ = std::make_unique<Arrow>(Arrow{bearing, Texture(compassArrow(bearing))});
  // Drawn in the centre slot, after the cells, so it sits above them.
  context.painter.image(arrow_->texture, pixelIconRect(cell(4), 12, context.painter.deviceScale()), theme::accent);
}

}  // namespace nook::ui
