// What the X11 desktop says that SDL2 does not pass on: whether the window manager shows the
// window full screen (SDL2 keeps its own record and does not hear of a change the manager makes
// by its window menu or its own key), and the desktop's scale for dense screens.
#pragma once

#include <optional>

struct SDL_Window;

namespace nook::platform {

// Whether the window manager shows the window full screen; none when the window is not on X11
// or no manager keeps the window's state.
std::optional<bool> windowManagerFullscreen(SDL_Window* window);

// The desktop's scale on X11: its font resolution (the Xft.dpi resource) over 96, to the
// nearest quarter, from 1 to 4; none when the display does not say.
std::optional<double> x11DesktopScale();

// The same from the text of the X resource database (RESOURCE_MANAGER), none without Xft.dpi.
std::optional<double> desktopScaleFromResources(const char* resources);

}  // namespace nook::platform
