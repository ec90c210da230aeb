// Where the pieces of the game screen go: the stage with the room's picture, the tool bar and
// the info card. In portrait the bar and the card sit right under the picture, as wide as it;
// in landscape the picture fills the window and the bar floats over its bottom edge.
#pragma once

#include "ui/geometry.h"

namespace nook {

struct ScreenLayoutInputs {
  ui::Size window;  // logical pixels
  bool landscape = false;
  double cardHeight = 0;  // the info card's height at the picture's width; 0: no card
};

struct ScreenLayout {
  ui::Rect stage;   // the free area that holds the picture, the speech line and the tip
  ui::Rect canvas;  // where the picture is shown
  ui::Rect edge;    // the line under the picture (empty in landscape)
  ui::Rect bar;     // the tool bar's row
  ui::Rect card;    // the info card (empty when none)
};

inline constexpr double barHeight = 56;
inline constexpr double barGap = 12;   // between the picture's edge line and the bar
inline constexpr double cardGap = 12;  // between the bar and the card, and under the card
inline constexpr double edgeHeight = 4;
inline constexpr double floatingBarPadding = 12;
// The picture is never taller than this many times its width.
inline constexpr double tallestPicture = 1.4;

ScreenLayout screenLayout(const ScreenLayoutInputs& inputs);

}  // namespace nook
