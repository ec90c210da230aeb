#include "platform/x11_window.h"

#include <SDL_syswm.h>
#include <algorithm>
#include <string_view>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(NOOK_X11)
#include <epoxy/gl.h>
#include <epoxy/glx.h>
#define NOOK_WITH_X11 1
#endif

namespace nook::platform {

#if defined(NOOK_WITH_X11)
namespace {

bool copyRefused = false;

// A copy may meet a back buffer that a resize already made smaller; X would end the program over
// it. The frame is then lost, and the resize draws the next one whole.
int noteRefusedCopy(Display*, XErrorEvent*) {
  copyRefused = true;
  return 0;
}

}  // namespace
#endif

X11Window::X11Window(SDL_Window* window) {
#if defined(NOOK_WITH_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  display_ = display;
  window_ = info.info.x11.window;
  // SDL listens for much on the window but not for its visibility: add it to what SDL asked for.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window_, &attributes)) {
    XSelectInput(display, window_, attributes.your_event_mask | VisibilityChangeMask);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    watching_ = true;
  }
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view name = renderer ? renderer : "";
  const bool software =
      name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos;
  presentsAreas_ = software && epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer");
#else
  (void)window;
#endif
}

std::optional<bool> X11Window::covered(const SDL_Event& event) const {
#if defined(NOOK_WITH_X11)
  if (!watching_ || event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& x11 = event.syswm.msg->msg.x11.event;
  if (x11.type != VisibilityNotify || x11.xvisibility.window != window_) return std::nullopt;
  return x11.xvisibility.state == VisibilityFullyObscured;
#else
  (void)event;
  return std::nullopt;
#endif
}

void X11Window::presentAreas(std::span<const PixelRect> areas, Size bounds) const {
#if defined(NOOK_WITH_X11)
  if (!presentsAreas_) return;
  Display* display = static_cast<Display*>(display_);
  XSync(display, False);
  copyRefused = false;
  XErrorHandler before = XSetErrorHandler(noteRefusedCopy);
  for (const PixelRect& area : areas) {
    const int x0 = std::max(area.x, 0);
    const int y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.width, bounds.width);
    const int y1 = std::min(area.y + area.height, bounds.height);
    if (x1 > x0 && y1 > y0) glXCopySubBufferMESA(display, window_, x0, y0, x1 - x0, y1 - y0);
  }
  XSync(display, False);
  XSetErrorHandler(before);
#else
  (void)areas;
  (void)bounds;
#endif
}

}  // namespace nook::platform
