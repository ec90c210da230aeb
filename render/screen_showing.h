// Showing the finished picture on a screen: enlarged with nearest sampling into a rectangle of
// a target framebuffer, and, with a record of the screen, only where the picture changed since
// it was last shown there or where something was drawn over it. It keeps the picture last shown
// (and where) so that paint over it can be taken away by showing it again.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/gl_objects.h"
#include "render/screen_record.h"

namespace nook::render {

class ScreenShowing {
 public:
  // The picture last shown with a screen record, where, and its pixels (GL order).
  struct Shown {
    unsigned target = 0;
    Viewport viewport;
    std::vector<std::uint8_t> pixels;
  };

  // The picture is about to be drawn anew: what was shown is no longer at hand. Returns it, for
  // `show` to compare the new picture with.
  std::optional<Shown> forget() { return std::exchange(shown_, std::nullopt); }
  // Shows `picture` (just drawn) in `viewport` of `targetFramebuffer`; `before` is what
  // `forget` returned before drawing it. See Renderer::render for the screen record.
  void show(const ColourTarget& picture, std::optional<Shown> before, unsigned targetFramebuffer,
            const Viewport& viewport, ScreenRecord* screen);
  // Shows the picture last shown in `viewport` of `targetFramebuffer` again in `areas`; false
  // when it is no longer at hand and `areas` are not empty.
  bool showAgain(const ColourTarget& picture, unsigned targetFramebuffer, const Viewport& viewport,
                 std::span<const Viewport> areas);

 private:
  // Enlarges the picture into `viewport` of the bound draw framebuffer, only inside `areas`.
  void showInAreas(const ColourTarget& picture, const Viewport& viewport, std::span<const Viewport> areas,
                   ScreenRecord* screen);

  std::optional<Shown> shown_;
};

}  // namespace nook::render
