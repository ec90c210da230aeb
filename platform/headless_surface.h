// The surface without a window: an EGL context on Mesa's surfaceless platform (works with no
// display and no GPU, on llvmpipe) and an off-screen framebuffer standing in for the window.
// Input arrives only through automation; the surface is always visible.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace nook::platform {

std::unique_ptr<Surface> openHeadlessSurface(Size size);

}  // namespace nook::platform
