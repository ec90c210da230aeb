/*
 * ChipGroup lays out one Chip child per option in rows that wrap, under an optional label. flow
 * places the chips relative to the group's top left; measure derives the size from those places,
 * and arrange shifts them below the label and gives each chip its rectangle. Each chip reaches
 * back into the group by reference and option index for its option, the selection, the settings
 * and the text size. Picking a chip sets `selected_` unless the group holds actions, then passes
 * the value to onPick_. nearestChip is a separate helper that finds the numeric option closest to
 * a value.
 */
#include "ui/chip_group.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/rounded_rect.h"
#include "ui/theme.h"

namespace nook::ui {

namespace {

// The same gap separates chips in a row and the rows themselves.
constexpr double chipGap = 12;
// Added on both sides of the label when sizing a chip.
constexpr double chipPadding = 16;
constexpr double labelToChipsGap = 8;  // below the label, above the first row of chips

}  // namespace

std::optional<std::size_t> nearestChip(const std::vector<ChipOption>& options, double value) {
  std::optional<std::size_t> best;
  // The starting value is never compared, because the first numeric option is taken through
  // `!best`.
  double bestDistance = 0;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const double* number = std::get_if<double>(&options[i].value);
    if (number == nullptr) continue;
    const double distance = std::abs(*number - value);
    // Strict less-than keeps the earlier option on a tie: options 10 and 20 with value 15 give the
    // index of 10.
    if (!best || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// One chip: a pill button that reports its option to the group.
class ChipGroup::Chip : public Widget {
 public:
  // Holds an index into the group's options, so options_ must never shrink below the chip count;
  // setOptionLabel only changes a label.
  Chip(ChipGroup& group, std::size_t index) : group_(group), index_(index) {}
  // The group sizes its chips; a chip keeps the rectangle it was given.
  Size measure(const LayoutContext&, double) override { return {bounds_.width, bounds_.height}; }
  bool interactive() const override { return true; }
  void pointerDown(Point) override { pressed_ = true; }
  void pointerUp(Point p) override {
    // Uses the pill-shaped hit test, so taps in the cut-off corners do not pick; there is no
    // enabled check.
    if (std::exchange(pressed_, false) && roundedRectContains(bounds_, theme::pill, p)) pick();
  }
  void pointerCancel() override { pressed_ = false; }
  bool key(std::string_view key) override {
    if (key != "Enter" && key != " ") return false;
    pick();
    return true;
  }
  void draw(DrawContext& context) const override {
    const ChipOption& option = group_.options_[index_];
    // Only in choice mode; variant equality never matches a text against a number.
    const bool checked = !group_.settings_.actions && group_.selected_ && *group_.selected_ == option.value;
    Painter& painter = context.painter;
    drawFocusRing(context, bounds_, theme::pill);
    const Colour fill = checked ? theme::accent : (pressed_ ? theme::line : theme::raised);
    painter.box(bounds_, {fill, checked ? theme::accent : theme::line, 1, theme::pill});
    // The group's text size as set by its arrange, 13 before that.
    const TextStyle style{group_.textSize_};
    const ShapedText shaped = painter.shaper().shape(option.label, style);
    const double baseline = bounds_.y + (bounds_.height - shaped.ascent - shaped.descent) / 2 + shaped.ascent;
    painter.text(shaped, {bounds_.x + (bounds_.width - shaped.width) / 2, baseline},
                 checked ? theme::page : theme::text);
  }

 private:
  void pick() {
    const ChipValue value = group_.options_[index_].value;
    // In actions mode the selection is left alone, so no chip ever draws as checked.
    if (!group_.settings_.actions) group_.selected_ = value;
    if (group_.onPick_) group_.onPick_(value);
  }
  ChipGroup& group_;
  std::size_t index_;
  bool pressed_ = false;
};

ChipGroup::ChipGroup(ChipGroupSettings settings, std::vector<ChipOption> options, std::optional<ChipValue> selected,
                     std::function<void(const ChipValue&)> onPick)
    : settings_(std::move(settings)),
      options_(std::move(options)),
      selected_(std::move(selected)),
      onPick_(std::move(onPick)) {
  // Chips are created once, in option order, so child i always matches option i and flow's
  // rectangle i.
  for (std::size_t i = 0; i < options_.size(); ++i) children_.push_back(std::make_unique<Chip>(*this, i));
}

double ChipGroup::labelHeight(const LayoutContext& context) const {
  // A bare group reserves no height, so the chips start at the top.
  if (settings_.bare) return 0;
  return context.shaper.lineHeight({context.smallText}) + labelToChipsGap;
}

ChipGroup::Flow ChipGroup::flow(const LayoutContext& context, double maxWidth) const {
  Flow out;
  double x = 0;
  double y = 0;
  for (const ChipOption& option : options_) {
    // A label measuring 40 gives a chip max(controlLarge, 72) wide.
    const double width =
        std::max(theme::controlLarge, context.shaper.measure(option.label, {context.smallText}) + 2 * chipPadding);
    // Wraps only after the first chip in a row, so a chip wider than maxWidth sits alone on its
    // own row and overflows.
    if (x > 0 && x + width > maxWidth) {
      x = 0;
      y += theme::controlMedium + chipGap;
    }
    out.chips.push_back({x, y, width, theme::controlMedium});
    x += width + chipGap;
  }
  // Two rows give 2 × controlMedium + chipGap; no options give 0 rather than one row.
  out.height = options_.empty() ? 0 : y + theme::controlMedium;
  return out;
}

Size ChipGroup::measure(const LayoutContext& context, double maxWidth) {
  const Flow f = flow(context, maxWidth);
  double width = 0;
  // The rightmost chip edge, which may be less than maxWidth; 0 when there are no options.
  for (const Rect& r : f.chips) width = std::max(width, r.right());
  return {width, labelHeight(context) + f.height};
}

void ChipGroup::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  // draw uses this size for the label and for every chip.
  textSize_ = context.smallText;
  const double top = rect.y + labelHeight(context);
  // Recomputed with the arranged width, which may wrap differently from the width given to
  // measure.
  const Flow f = flow(context, rect.width);
  for (std::size_t i = 0; i < children_.size(); ++i) {
    // Moves each flow rectangle from group-relative coordinates to the group origin, below the
    // label.
    children_[i]->arrange(context, f.chips[i].translated(rect.x, top));
  }
}

void ChipGroup::draw(DrawContext& context) const {
  if (!settings_.bare) {
    context.painter.textLine(settings_.label, {textSize_}, {bounds_.x, bounds_.y}, theme::dimText);
  }
  // The base draw paints the chips after the label.
  Widget::draw(context);
}

std::vector<Rect> ChipGroup::chipRects() const {
  std::vector<Rect> out;
  // Empty rectangles until arrange has run.
  for (const auto& chip : children_) out.push_back(chip->bounds());
  return out;
}

}  // namespace nook::ui
