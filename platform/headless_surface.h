// The surface without a window: an EGL context on Mesa's surfaceless platform (works with no
// display and no GPU, on llvmpipe) and an off-screen framebuffer standing in for the window.
// Input arrives only through automation; the surface is always visible.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace nook::platform {

// `size` is logical; the framebuffer has `scale` device pixels per logical pixel.
std::unique_ptr<Surface> openHeadlessSurface(Size size, int scale = 1);

}  // namespace nook::platform
