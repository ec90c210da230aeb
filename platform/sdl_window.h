// The main window: SDL2 with an OpenGL 3.3 core context and vsync. The window shows the boot
// colour before it is first shown, so no white frame is ever visible.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace nook::platform {

// Throws std::runtime_error when there is no real display or no 3.3 core context; no window
// is shown in that case.
std::unique_ptr<Surface> openWindow(const SurfaceOptions& options);

}  // namespace nook::platform
