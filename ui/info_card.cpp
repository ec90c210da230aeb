/*
 * Lays out and paints the info card from its InfoCardData. measure() takes the whole width and the
 * height of the rows. arrange() keeps the rect, the shaper and the line heights, which
 * weatherIcon(), catIcon() and draw() all read, so those calls place things correctly only after
 * it. The top row is as tall as the larger of the two text lines together and the weather icon. A
 * cat row is added only when there is a cat text.
 */
#include "ui/info_card.h"

#include <algorithm>

#include "ui/theme.h"

namespace nook::ui {

namespace {

constexpr double paddingX = 16;
constexpr double paddingY = 12;
constexpr double largeText = 18;
constexpr double weatherIconSize = 36;
constexpr double catIconSize = 18;
constexpr double rowGap = 8;
constexpr double iconGap = 8;

}  // namespace

double InfoCard::rowsHeight(const LayoutContext& context) const {
  const double large = context.shaper.lineHeight({largeText});
  const double small = context.shaper.lineHeight({context.smallText});
  // For example, lines of 21 and 15 add up to 36, the same as the icon, so top is 36. A cat row
  // adds 8 + max(18, 15) = 26, which makes 62.
  const double top = std::max(large + small, weatherIconSize);
  const double catRow = data_.cat.empty() ? 0 : rowGap + std::max(catIconSize, small);
  return top + catRow;
}

Size InfoCard::measure(const LayoutContext& context, double maxWidth) {
  return {maxWidth, rowsHeight(context) + 2 * paddingY};
}

void InfoCard::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  shaper_ = &context.shaper;
  smallText_ = context.smallText;
  lineLarge_ = context.shaper.lineHeight({largeText});
  lineSmall_ = context.shaper.lineHeight({smallText_});
}

bool InfoCard::update(InfoCardData data) {
  // An equal record leaves data_ as it was and reports no change.
  if (data == data_) return false;
  data_ = std::move(data);
  return true;
}

Rect InfoCard::weatherIcon() const {
  const Rect inner = bounds_.inset(paddingX, paddingY);
  const double top = std::max(lineLarge_ + lineSmall_, weatherIconSize);
  double textWidth = 0;
  // Before arrange() there is no shaper, so the text width counts as 0 and the icon sits against
  // the right edge.
  if (shaper_ != nullptr) {
    textWidth = std::max(shaper_->measure(data_.temperature, {largeText, FontWeight::regular, true}),
                         shaper_->measure(data_.weather, {smallText_}));
  }
  // The icon sits iconGap to the left of the wider of the two right-hand texts, centred down the
  // top row.
  return {inner.right() - textWidth - iconGap - weatherIconSize, inner.y + (top - weatherIconSize) / 2, weatherIconSize,
          weatherIconSize};
}

Rect InfoCard::catIcon() const {
  const Rect inner = bounds_.inset(paddingX, paddingY);
  const double top = std::max(lineLarge_ + lineSmall_, weatherIconSize);
  const double row = std::max(catIconSize, lineSmall_);
  return {inner.x, inner.y + top + rowGap + (row - catIconSize) / 2, catIconSize, catIconSize};
}

void InfoCard::draw(DrawContext& context) const {
  Painter& painter = context.painter;
  painter.box(bounds_, {theme::panel, theme::line, 1, theme::radiusMedium});
  const Rect inner = bounds_.inset(paddingX, paddingY);
  const double top = std::max(lineLarge_ + lineSmall_, weatherIconSize);

  // Left: the clock with tabular digits so it does not jitter as minutes change.
  const double textTop = inner.y + (top - lineLarge_ - lineSmall_) / 2;
  painter.textLine(data_.time, {largeText, FontWeight::regular, true}, {inner.x, textTop}, theme::text);
  painter.textLine(data_.date, {smallText_}, {inner.x, textTop + lineLarge_}, theme::dimText);

  // Right: icon, then temperature over the weather word, aligned to the right edge.
  const double temperatureWidth = painter.shaper().measure(data_.temperature, {largeText, FontWeight::regular, true});
  const double wordWidth = painter.shaper().measure(data_.weather, {smallText_});
  painter.textLine(data_.temperature, {largeText, FontWeight::regular, true},
                   {inner.right() - temperatureWidth, textTop}, theme::text);
  painter.textLine(data_.weather, {smallText_}, {inner.right() - wordWidth, textTop + lineLarge_}, theme::dimText);
  context.icons.draw(painter, data_.icon, weatherIcon(), theme::accent);

  if (!data_.cat.empty()) {
    const Rect cat = catIcon();
    context.icons.draw(painter, "cat", cat, theme::dimText);
    const double row = std::max(catIconSize, lineSmall_);
    // Taking off the icon's centring offset gives the row's top; the text line is then centred in
    // the row.
    painter.textLine(data_.cat, {smallText_},
                     {cat.right() + iconGap, cat.y - (row - catIconSize) / 2 + (row - lineSmall_) / 2}, theme::text);
  }
}

}  // namespace nook::ui
