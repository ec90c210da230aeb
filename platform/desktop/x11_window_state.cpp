/*
 * Reads two desktop facts straight from the X server: whether the window manager lists a window as
 * full screen, and the desktop scale implied by the Xft.dpi resource. Each answer is optional and
 * empty whenever the windowing system, the manager or the resource cannot tell, so callers fall
 * back to their own value.
 */
#include "platform/x11_window_state.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace nook::platform {

std::optional<bool> windowManagerFullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Only an X11 window has these states; any other windowing system gives no answer.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  Display* display = info.info.x11.display;
  // Without a window manager that keeps the EWMH states, the property says nothing.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return std::nullopt;
  {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // The root's check property must hold exactly one window, or no EWMH manager is taken to be
    // running.
    const bool managed = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                            &format, &count, &remaining, &data) == Success &&
                         type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    if (!managed) return std::nullopt;
  }
  const Atom state = XInternAtom(display, "_NET_WM_STATE", True);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (state == None || fullscreen == None) return std::nullopt;

  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // At most 64 atoms are read, so a state listed after them goes unseen.
  if (XGetWindowProperty(display, info.info.x11.window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &remaining, &data) != Success)
    return std::nullopt;
  // No property at all: no manager keeps the state (none runs, as under a bare X server).
  if (type != XA_ATOM || format != 32) {
    if (data) XFree(data);
    return std::nullopt;
  }
  bool on = false;
  if (data) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    // count is the number of atoms returned; the fullscreen atom anywhere among them means on.
    for (unsigned long i = 0; i < count; ++i)
      if (atoms[i] == fullscreen) on = true;
  }
  if (data) XFree(data);
  return on;
}

std::optional<double> desktopScaleFromResources(const char* resources) {
  if (!resources) return std::nullopt;
  const std::string text(resources);
  constexpr std::string_view key = "Xft.dpi:";
  for (std::size_t line = 0; line < text.size();) {
    std::size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    // Only a line that starts with the key counts; spaces after the colon are skipped by strtod.
    if (text.compare(line, key.size(), key) == 0) {
      const std::string value = text.substr(line + key.size(), end - line - key.size());
      char* rest = nullptr;
      const double dpi = std::strtod(value.c_str(), &rest);
      // No number, infinity, NaN, zero or a negative dpi gives no scale.
      if (rest == value.c_str() || !std::isfinite(dpi) || dpi <= 0) return std::nullopt;
      // Rounded to quarter steps and held within 1 to 4: 144 dpi gives 1.5, 120 gives 1.25, and 72
      // gives 0.75, raised to 1.
      return std::clamp(std::round(dpi / 96 * 4) / 4, 1.0, 4.0);
    }
    line = end + 1;
  }
  return std::nullopt;
}

std::optional<double> x11DesktopScale() {
  // Opens a display connection of its own and closes it before returning, so the scale can be read
  // before any SDL window exists.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  const auto scale = desktopScaleFromResources(XResourceManagerString(display));
  XCloseDisplay(display);
  return scale;
}

}  // namespace nook::platform
