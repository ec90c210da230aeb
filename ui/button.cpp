/*
 * Button draws and handles input for five kinds of button that differ in size, fill, radius and
 * label placement. measure picks the text size from the kind and the context and returns a size
 * for that kind; arrange calls measure again so `textSize_` is current, then stores the given
 * rectangle for draw and the hit test. draw paints the box for the kind, then either the icon or
 * the shaped label, all inside an opacity layer that halves a disabled button. onPress_ fires
 * after a pointerDown followed by a pointerUp inside the rounded bounds, or on Enter or space from
 * key, and only while enabled.
 */
#include "ui/button.h"

#include <algorithm>
#include <utility>

#include "ui/rounded_rect.h"
#include "ui/theme.h"

namespace nook::ui {

Button::Button(ButtonKind kind, std::string label, std::string icon, std::function<void()> onPress)
    : kind_(kind), label_(std::move(label)), icon_(std::move(icon)), onPress_(std::move(onPress)) {}

TextStyle Button::textStyle() const {
  // Only primary buttons are semibold; the size is whatever the last measure stored, 14 before any
  // measure.
  const FontWeight weight = kind_ == ButtonKind::primary ? FontWeight::semibold : FontWeight::regular;
  return {textSize_, weight, false};
}

double Button::radius() const {
  switch (kind_) {
    case ButtonKind::tool: return theme::radiusMedium;
    case ButtonKind::pill: return theme::pill;
    case ButtonKind::primary: return theme::radiusSmall;
    case ButtonKind::action: return theme::radiusMedium;
    case ButtonKind::link: return 4;
  }
  // Reached only when `kind_` holds no listed enumerator, since every listed kind returns above.
  return 0;
}

Size Button::measure(const LayoutContext& context, double maxWidth) {
  // Stored as a side effect, because draw reads the size back through textStyle rather than from a
  // context.
  textSize_ = kind_ == ButtonKind::action ? context.bodyText : (kind_ == ButtonKind::primary ? 16 : context.smallText);
  const TextStyle style = textStyle();
  const double text = context.shaper.measure(label_, style);
  const double line = context.shaper.lineHeight(style);
  switch (kind_) {
    case ButtonKind::tool: return {theme::controlLarge, theme::controlLarge};
    // A label measuring 60 gives a width of max(controlLarge, 92).
    case ButtonKind::pill: return {std::max(theme::controlLarge, text + 32), theme::controlMedium};
    case ButtonKind::primary: return {text + 48, line + 20};
    // An action row takes the whole width it is offered.
    case ButtonKind::action: return {maxWidth, theme::controlLarge};
    case ButtonKind::link: return {text + 8, std::max(line, theme::controlSmall)};
  }
  return {};
}

void Button::arrange(const LayoutContext& context, const Rect& rect) {
  // The measured size is discarded: the button fills the rectangle it is given.
  measure(context, rect.width);
  bounds_ = rect;
}

void Button::draw(DrawContext& context) const {
  Painter& painter = context.painter;
  const Rect& r = bounds_;
  const double round = radius();
  // Disabled wins over expanded, so a disabled expanded button gets faint text and a plain border.
  const bool accentText = expanded && enabled;
  const Colour textColour = !enabled ? theme::faintText : (accentText ? theme::accent : theme::text);
  // Paired with popOpacity at the end; no path returns early in between.
  painter.pushOpacity(enabled ? 1.0 : 0.5);
  drawFocusRing(context, r, round);
  switch (kind_) {
    case ButtonKind::tool:
    case ButtonKind::pill:
    case ButtonKind::action: {
      const Colour fill = pressed_ ? theme::line : theme::raised;
      painter.box(r, {fill, accentText ? theme::accent : theme::line, 1, round});
      break;
    }
    case ButtonKind::primary:
      // A pressed primary dims its accent fill to 85% alpha and has no border.
      painter.box(r, {pressed_ ? theme::accent.withAlpha(0.85f) : theme::accent, {}, 0, round});
      break;
    case ButtonKind::link: break;
  }
  if (!icon_.empty()) {
    context.icons.draw(painter, icon_, r, textColour);
  } else {
    const TextStyle style = textStyle();
    const ShapedText shaped = painter.shaper().shape(label_, style);
    // Action labels sit 16 in from the left; others are centred, e.g. width 100 and text 40 give
    // r.x + 30.
    const double x = kind_ == ButtonKind::action ? r.x + 16 : r.x + (r.width - shaped.width) / 2;
    // Centres the ascent-plus-descent box vertically: height 44, ascent 10, descent 4 give a
    // baseline at r.y + 25.
    const double baseline = r.y + (r.height - shaped.ascent - shaped.descent) / 2 + shaped.ascent;
    // Primary labels are page-coloured over the accent fill, whatever enabled and expanded say.
    const Colour colour = kind_ == ButtonKind::primary ? theme::page : textColour;
    painter.text(shaped, {x, baseline}, colour);
    if (kind_ == ButtonKind::link) {
      // A 1-high underline, below the baseline by a third of the descent but never less than 1.
      painter.box({x, baseline + std::max(1.0, shaped.descent / 3), shaped.width, 1}, {colour});
    }
  }
  painter.popOpacity();
}

// Set even when disabled; pointerUp and pointerCancel clear it.
void Button::pointerDown(Point) { pressed_ = true; }

void Button::pointerUp(Point p) {
  // The flag is cleared before the callback runs, so a release always ends the pressed look.
  const bool wasPressed = std::exchange(pressed_, false);
  // A press counts only when released over the button, as on every desktop.
  if (wasPressed && enabled && roundedRectContains(bounds_, radius(), p) && onPress_) onPress_();
}

bool Button::key(std::string_view key) {
  // Any other key is reported unhandled; Enter and space count as handled even when disabled or
  // without a callback.
  if (key != "Enter" && key != " ") return false;
  if (enabled && onPress_) onPress_();
  return true;
}

}  // namespace nook::ui
