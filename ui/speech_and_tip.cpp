/*
 * Lays out and draws the two stage overlays: the speech line and the tip card. layoutSpeechLine
 * wraps the text, sizes a box to the widest line and pins it near the stage bottom; drawSpeechLine
 * only replays that layout, so both calls need the same bodySize. TipCard owns a pill Button as
 * its child and a fade Transition that starts at construction. measure and arrange wrap the text
 * into the width the button leaves; draw reads the fade at the frame's time to set the opacity and
 * lift of the whole card, button included.
 */
#include "ui/speech_and_tip.h"

#include <algorithm>

#include "ui/theme.h"

namespace nook::ui {

namespace {

constexpr double speechPaddingX = 12;
constexpr double speechPaddingY = 8;
constexpr double speechAboveBottom = 16;
constexpr double tipTop = 12;
constexpr double tipPaddingX = 16;
constexpr double tipPaddingY = 12;
constexpr double tipGap = 8;
constexpr double tipLineHeight = 1.35;
constexpr double tipRise = 8;

}  // namespace

SpeechLineLayout layoutSpeechLine(const TextShaper& shaper, const Rect& stage, const std::string& text,
                                  double bodySize) {
  SpeechLineLayout out;
  if (text.empty()) return out;
  const TextStyle style{bodySize};
  // The box may use the stage width less 16 px on each side, capped at mediumWidth: on a 600 px
  // stage that is 568, which leaves 544 for the text inside the padding.
  const double maxBox = std::min(theme::mediumWidth, stage.width - 2 * speechAboveBottom);
  out.lines = shaper.wrap(text, style, maxBox - 2 * speechPaddingX);
  out.lineHeight = shaper.lineHeight(style);
  double width = 0;
  for (const std::string& line : out.lines) width = std::max(width, shaper.measure(line, style));
  // The box shrinks to the widest line plus padding, never past maxBox: a widest line of 200 and
  // two lines of 20 give a box of 224 by 56.
  const Size box{std::min(maxBox, width + 2 * speechPaddingX),
                 out.lineHeight * static_cast<double>(out.lines.size()) + 2 * speechPaddingY};
  // Centred horizontally, with its bottom edge 16 px above the stage bottom.
  out.box = {stage.centre().x - box.width / 2, stage.bottom() - speechAboveBottom - box.height, box.width, box.height};
  return out;
}

void drawSpeechLine(Painter& painter, const SpeechLineLayout& layout, double bodySize) {
  // A layout from empty text has no lines, so nothing is drawn, not even the panel.
  if (layout.lines.empty()) return;
  painter.box(layout.box, {theme::panel, {}, 0, theme::radiusSmall});
  const TextStyle style{bodySize};
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const double width = painter.shaper().measure(layout.lines[i], style);
    // Each line is measured again so it can be centred on its own inside the box.
    painter.textLine(
        layout.lines[i], style,
        {layout.box.centre().x - width / 2, layout.box.y + speechPaddingY + static_cast<double>(i) * layout.lineHeight},
        theme::text);
  }
}

TipCard::TipCard(std::string text, std::string gotIt, std::function<void()> onDismiss, double shownAtMs, Motion motion)
    : text_(std::move(text)), fade_(0) {
  // The Button stays where it is when the unique_ptr moves into children_, so button_ remains
  // valid for the card's life.
  auto button = std::make_unique<Button>(ButtonKind::pill, std::move(gotIt), "", std::move(onDismiss));
  button_ = button.get();
  children_.push_back(std::move(button));
  // The fade runs from 0 to 1 starting at shownAtMs; with reduced motion the duration is 0 and
  // value() returns 1 at once.
  fade_.start(1, shownAtMs, theme::transitionMs(motion), Easing::easeOut);
}

Rect TipCard::placeOnStage(const Rect& stage, double height) {
  // tipTop also serves as the side margin, so the card keeps 12 px from each stage edge.
  const double width = std::min(theme::mediumWidth, stage.width - 2 * tipTop);
  return {stage.centre().x - width / 2, stage.y + tipTop, width, height};
}

// The text takes the width the button leaves it; the button sits at the right, centred on the
// text's height, so a one-line tip stays one calm row.
std::vector<std::string> TipCard::wrapped(const LayoutContext& context, double width) const {
  const double button = button_->measure(context, width).width;
  // The wrap width never drops below 1, even on a very narrow stage: for example 733.33 − 32 − 8 −
  // an 80 px button leaves 613.33.
  return context.shaper.wrap(text_, {context.bodyText}, std::max(1.0, width - 2 * tipPaddingX - tipGap - button));
}

Size TipCard::measure(const LayoutContext& context, double maxWidth) {
  const double lines = static_cast<double>(wrapped(context, maxWidth).size());
  const double button = button_->measure(context, maxWidth).height;
  // The height is the taller of the text block and the button, plus padding: one line at 14 px
  // (18.9 high) beside a 36 px button gives 60.
  return {maxWidth, 2 * tipPaddingY + std::max(lines * context.bodyText * tipLineHeight, button)};
}

void TipCard::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  bodySize_ = context.bodyText;
  lineHeight_ = context.bodyText * tipLineHeight;
  // arrange must run before draw: it stores the lines, text size and line height that draw uses.
  lines_ = wrapped(context, rect.width);
  const Size button = button_->measure(context, rect.width);
  // The button sits inside the right padding, centred vertically on the card.
  button_->arrange(context, {rect.right() - tipPaddingX - button.width, rect.centre().y - button.height / 2,
                             button.width, button.height});
}

void TipCard::draw(DrawContext& context) const {
  Painter& painter = context.painter;
  const double shown = fade_.value(context.nowMs);
  painter.pushOpacity(shown);
  // At shown 0 the card sits 8 px higher, and it settles to 0 as the fade reaches 1; the pops
  // below undo the pushes in reverse order.
  painter.pushTranslation(0, -tipRise * (1 - shown));
  painter.box(bounds_, {theme::panel, theme::line, 1, theme::radiusMedium});
  const TextStyle style{bodySize_};
  const double glyphLine = painter.shaper().lineHeight(style);
  // The text block is centred vertically on the card, to match the button's centring.
  const double textTop = bounds_.centre().y - static_cast<double>(lines_.size()) * lineHeight_ / 2;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // Each 1.35 line box holds the font's own line in its middle.
    const double y = textTop + static_cast<double>(i) * lineHeight_ + (lineHeight_ - glyphLine) / 2;
    painter.textLine(lines_[i], style, {bounds_.x + tipPaddingX, y}, theme::text);
  }
  // The children (the button) draw inside the same opacity and translation, so they fade and rise
  // with the card.
  Widget::draw(context);
  painter.popTranslation();
  painter.popOpacity();
}

}  // namespace nook::ui
