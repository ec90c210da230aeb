/*
 * Opens the desktop surface: a headless one at the given size and scale when asked, else a window.
 */
#include "platform/headless_surface.h"
#include "platform/platform.h"
#include "platform/sdl_window.h"

namespace nook::platform {

std::unique_ptr<Surface> openSurface(const SurfaceOptions& options) {
  if (options.headless) return openHeadlessSurface(options.headlessSize, options.headlessScale);
  return openWindow(options);
}

}  // namespace nook::platform
