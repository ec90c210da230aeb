#include "interface/screen_layout.h"

#include <algorithm>

namespace nook {

ScreenLayout screenLayout(const ScreenLayoutInputs& inputs) {
  const double width = std::max(0.0, inputs.window.width);
  const double height = std::max(0.0, inputs.window.height);
  ScreenLayout layout;
  if (inputs.landscape) {
    layout.stage = {0, 0, width, height};
    layout.canvas = {0, 0, width, std::min(height, tallestPicture * width)};
    layout.bar = {floatingBarPadding, height - floatingBarPadding - barHeight,
                  std::max(0.0, width - 2 * floatingBarPadding), barHeight};
    return layout;
  }
  // Under the stage: the edge line, the bar and, when there is one, the card, each with its gap.
  double below = edgeHeight + barGap + barHeight + cardGap;
  if (inputs.cardHeight > 0) below += inputs.cardHeight + cardGap;
  const double stageHeight = std::max(0.0, height - below);
  layout.stage = {0, 0, width, stageHeight};
  const double canvasHeight = std::min(stageHeight, tallestPicture * width);
  // The picture is centred in the stage; the bar and the card are lifted to sit right under it,
  // so the free height is shared above the picture and below the card.
  layout.canvas = {0, (stageHeight - canvasHeight) / 2, width, canvasHeight};
  layout.edge = {0, layout.canvas.bottom(), width, edgeHeight};
  const double inner = std::max(0.0, width - 2 * cardGap);
  layout.bar = {cardGap, layout.edge.bottom() + barGap, inner, barHeight};
  if (inputs.cardHeight > 0) layout.card = {cardGap, layout.bar.bottom() + cardGap, inner, inputs.cardHeight};
  return layout;
}

}  // namespace nook
