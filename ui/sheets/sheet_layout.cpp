/*
 * Measures, places and draws the small pieces the sheets are built from. Each piece works in two
 * passes. Measure reports a size for a width. Arrange stores the rectangle and caches what draw
 * later reads: the small text size, LinkRow's label height and HelpText's wrapped lines. LinkRow
 * measures and arranges through the same place routine, so the size it reports and the spots its
 * links get agree. ShowIf answers 0×0 and hands its child an empty rectangle while hidden.
 */
#include "ui/sheets/sheet_layout.h"

#include <algorithm>

#include "ui/theme.h"

namespace nook::ui {

namespace {

constexpr double headingSize = 16;
constexpr double labelToLinksGap = 12;  // between a row's label and its first link
constexpr double linkGap = 8;

}  // namespace

// Turns the index nearestChip finds into that chip's value; when it finds none, the caller's
// select is handed std::nullopt.
std::optional<ChipValue> nearestChipValue(const std::vector<ChipOption>& options, double value) {
  const std::optional<std::size_t> index = nearestChip(options, value);
  if (!index) return std::nullopt;
  return options[*index].value;
}

// enabled starts equal to shown, as show() keeps them, so a part built hidden takes no hits or
// focus from its first layout on.
ShowIf::ShowIf(std::unique_ptr<Widget> child, bool shown) : shown_(shown) {
  enabled = shown;
  children_.push_back(std::move(child));
}

// Hidden, it measures 0×0 without asking the child, which is what lets the surrounding Column give
// it no gap.
Size ShowIf::measure(const LayoutContext& context, double maxWidth) {
  if (!shown_) return {0, 0};
  return children_[0]->measure(context, maxWidth);
}

void ShowIf::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  // A hidden child keeps an empty rectangle so nothing stale can be hit through it.
  children_[0]->arrange(context, shown_ ? rect : Rect{rect.x, rect.y, 0, 0});
}

void ShowIf::draw(DrawContext& context) const {
  if (shown_) Widget::draw(context);
}

Hug::Hug(std::unique_ptr<Widget> child) { children_.push_back(std::move(child)); }

Size Hug::measure(const LayoutContext& context, double maxWidth) { return children_[0]->measure(context, maxWidth); }

// Measures the child again at the given width and keeps the smaller of the two widths, at the left
// edge with the full height: a 90 px pill gets 90 in a 300 px column and 60 in a 60 px one.
void Hug::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  const Size s = children_[0]->measure(context, rect.width);
  children_[0]->arrange(context, {rect.x, rect.y, std::min(s.width, rect.width), rect.height});
}

// Capped at maxWidth and one line high; the title is never wrapped.
Size Heading::measure(const LayoutContext& context, double maxWidth) {
  const TextStyle style{headingSize, FontWeight::semibold};
  return {std::min(maxWidth, context.shaper.measure(text_, style)), context.shaper.lineHeight(style)};
}

void Heading::draw(DrawContext& context) const {
  context.painter.textLine(text_, {headingSize, FontWeight::semibold}, {bounds_.x, bounds_.y}, theme::text);
}

// The full width and one small line high whether the text is empty or not.
Size NoteLine::measure(const LayoutContext& context, double maxWidth) {
  return {maxWidth, context.shaper.lineHeight({context.smallText})};
}

// Keeps the small text size for draw, which gets no layout context.
void NoteLine::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  textSize_ = context.smallText;
}

void NoteLine::draw(DrawContext& context) const {
  if (!text.empty()) context.painter.textLine(text, {textSize_}, {bounds_.x, bounds_.y}, theme::dimText);
}

// The row owns the link; the returned reference lets the caller keep hold of that owned button.
Button& LinkRow::add(std::string label, std::function<void()> onPress) {
  auto link = std::make_unique<Button>(ButtonKind::link, std::move(label), "", std::move(onPress));
  Button& ref = *link;
  children_.push_back(std::move(link));
  return ref;
}

// Links start on the label's line, 12 px after its text. A link that would pass maxWidth starts a
// new line at x 0, 8 px below the tallest height seen so far. The first link never wraps, even
// when it overflows. Example: with a 60 px label, width 200 and links 70 wide, the first link sits
// at 72, and the second would end at 220, so it moves down.
std::vector<Rect> LinkRow::place(const LayoutContext& context, double maxWidth, double& height) {
  labelHeight_ = context.shaper.lineHeight({context.smallText});
  double x = context.shaper.measure(label_, {context.smallText}) + labelToLinksGap;
  double y = 0;
  double rowHeight = labelHeight_;
  std::vector<Rect> out;
  for (const auto& link : children_) {
    const Size s = link->measure(context, maxWidth);
    if (x > 0 && x + s.width > maxWidth && !out.empty()) {
      x = 0;
      y += rowHeight + linkGap;
    }
    out.push_back({x, y, s.width, s.height});
    rowHeight = std::max(rowHeight, s.height);
    x += s.width + linkGap;
  }
  // The top of the last line plus the tallest height of any line.
  height = y + rowHeight;
  return out;
}

// The width reaches the right edge of the furthest link, so on the first line it includes the
// label and its gap.
Size LinkRow::measure(const LayoutContext& context, double maxWidth) {
  double height = 0;
  const std::vector<Rect> links = place(context, maxWidth, height);
  double width = 0;
  for (const Rect& r : links) width = std::max(width, r.right());
  return {width, height};
}

// Runs the same placement at the given width, then shifts each link's rectangle by the row's
// origin.
void LinkRow::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  textSize_ = context.smallText;
  double height = 0;
  const std::vector<Rect> links = place(context, rect.width, height);
  for (std::size_t i = 0; i < links.size(); ++i) children_[i]->arrange(context, links[i].translated(rect.x, rect.y));
}

void LinkRow::draw(DrawContext& context) const {
  // The label sits on the first row, centred on the links beside it.
  const double firstRow = children_.empty() ? labelHeight_ : children_[0]->bounds().height;
  context.painter.textLine(label_, {textSize_}, {bounds_.x, bounds_.y + (firstRow - labelHeight_) / 2}, theme::dimText);
  Widget::draw(context);
}

Size HelpText::measure(const LayoutContext& context, double maxWidth) {
  if (text.empty()) return {0, 0};
  const TextStyle style{context.smallText};
  const std::vector<std::string> lines = context.shaper.wrap(text, style, maxWidth);
  double width = 0;
  for (const std::string& line : lines) width = std::max(width, context.shaper.measure(line, style));
  return {std::min(width, maxWidth), context.shaper.lineHeight(style) * double(lines.size())};
}

// Wraps again at the width actually given, which may differ from the measured one, and keeps the
// lines for draw.
void HelpText::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  textSize_ = context.smallText;
  lineHeight_ = context.shaper.lineHeight({textSize_});
  lines_ = text.empty() ? std::vector<std::string>{} : context.shaper.wrap(text, {textSize_}, rect.width);
}

void HelpText::draw(DrawContext& context) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    context.painter.textLine(lines_[i], {textSize_}, {bounds_.x, bounds_.y + lineHeight_ * double(i)}, theme::dimText);
}

}  // namespace nook::ui
