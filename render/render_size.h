// Fitting the picture to its container: one side stays at the design size and the other grows
// with the container's shape, the picture never taller than 1.4 times its width and never wider
// than 2048 pixels. The container sizes are logical (CSS) pixels.
#pragma once

#include <optional>

namespace nook::render {

inline constexpr double maxHeightRatio = 1.4;
inline constexpr int maxPictureWidth = 2048;

struct RenderFit {
  int width = 0;  // picture size W by H
  int height = 0;
  double scale = 0;        // screen pixels per picture pixel
  double shownWidth = 0;   // the container width Wc the picture is stretched over
  double shownHeight = 0;  // the used height Hu = min(Hc, 1.4 Wc)
};

// None when the container has no area (nothing changes then).
std::optional<RenderFit> fitRenderSize(double containerWidth, double containerHeight, int designWidth,
                                       int designHeight);

}  // namespace nook::render
