// What X11 offers the main window beyond SDL2, where SDL draws with it:
// - whether other windows cover it whole (only without a compositor: a composited desktop draws
//   every window off-screen, so none counts as covered there; SDL2 has no such event itself);
// - with Mesa's software rasteriser, presenting only part of the frame: the frame is drawn in
//   the back buffer, which is then never swapped, so it keeps the last frame, and only the
//   rectangles drawn anew are copied to the window (GLX_MESA_copy_sub_buffer). A swap would copy
//   the whole window, and a framebuffer kept beside it would cost a whole-window blit per frame
//   as well, both dear on a processor and cheap on a graphics card.
// Elsewhere (Wayland, other systems, a graphics card) it offers neither.
#pragma once

#include <SDL.h>
#include <optional>
#include <span>

#include "platform/platform.h"

namespace nook::platform {

class X11Window {
 public:
  // Starts listening for the window's visibility changes; needs the window's GL context current.
  explicit X11Window(SDL_Window* window);

  // Looks at one event from SDL's queue; answers the new state when the window became covered
  // whole (true) or came (partly) into view again (false).
  std::optional<bool> covered(const SDL_Event& event) const;

  // Whether presentAreas shows the back buffer's rectangles, keeping the rest as it was shown.
  bool presentsAreas() const { return presentsAreas_; }
  // Copies these rectangles of the back buffer, cut to `bounds` (its size when last drawn into),
  // to the window.
  void presentAreas(std::span<const PixelRect> areas, Size bounds) const;

 private:
  void* display_ = nullptr;  // the X11 display and window, when SDL draws with X11
  unsigned long window_ = 0;
  bool watching_ = false;
  bool presentsAreas_ = false;
};

}  // namespace nook::platform
