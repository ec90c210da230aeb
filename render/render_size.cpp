/*
 * Scales the design size to a container using the smaller of the two scales, and extends the
 * picture along the other side.
 */
#include "render/render_size.h"

#include <algorithm>

#include "core/numbers.h"

namespace nook::render {

std::optional<RenderFit> fitRenderSize(double containerWidth, double containerHeight, int designWidth,
                                       int designHeight) {
  const double usedHeight = std::min(containerHeight, maxHeightRatio * containerWidth);
  if (containerWidth <= 0 || usedHeight <= 0 || designWidth <= 0 || designHeight <= 0) return std::nullopt;
  RenderFit fit;
  fit.scale = std::min(containerWidth / designWidth, usedHeight / designHeight);
  // Example: a 1000 by 600 container with a 320 by 240 design gives a scale of min(3.125, 2.5) =
  // 2.5, so the picture is 400 by 240.
  fit.width = int(std::min<double>(maxPictureWidth, std::max(1.0, roundHalfUp(containerWidth / fit.scale))));
  fit.height = int(std::max(1.0, roundHalfUp(usedHeight / fit.scale)));
  fit.shownWidth = containerWidth;
  fit.shownHeight = usedHeight;
  return fit;
}

}  // namespace nook::render
