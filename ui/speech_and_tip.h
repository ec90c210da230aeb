// Two small overlays on the stage: the speech line (what a room script says) and the tip card.
//
// The speech line is a panel-coloured box (padding 8 by 12, radius 8, body text, at most 733.33
// wide) 16 px above the bottom of the stage; an empty text shows nothing.
// The tip card sits 12 px below the top of the stage: the tip text (body size, line height 1.35)
// and a pill button that dismisses it; it fades in from 8 px higher in 0.3 s.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/transition.h"
#include "ui/widget.h"

namespace nook::ui {

struct SpeechLineLayout {
  Rect box;
  std::vector<std::string> lines;
  double lineHeight = 0;
};

// The speech line's box for a stage; none (an empty box) for an empty text.
SpeechLineLayout layoutSpeechLine(const TextShaper& shaper, const Rect& stage, const std::string& text,
                                  double bodySize);
void drawSpeechLine(Painter& painter, const SpeechLineLayout& layout, double bodySize);

class TipCard : public Widget {
 public:
  TipCard(std::string text, std::string gotIt, std::function<void()> onDismiss, double shownAtMs, Motion motion);

  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;

  // Where the card goes on a stage (12 px down, centred, at most 733.33 wide).
  static Rect placeOnStage(const Rect& stage, double height);
  double opacity(double nowMs) const { return fade_.value(nowMs); }
  Button& gotIt() { return *button_; }

 private:
  std::vector<std::string> wrapped(const LayoutContext& context, double width) const;

  std::string text_;
  Button* button_ = nullptr;  // owned by children_
  Transition fade_;
  std::vector<std::string> lines_;
  double bodySize_ = 14;
  double lineHeight_ = 19;
};

}  // namespace nook::ui
