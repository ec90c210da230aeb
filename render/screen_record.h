// What the screen holds of the room's picture from one frame to the next. The interface notes
// where it painted over (or under) the picture, the renderer what picture it showed and where;
// a frame then enlarges again only the picture's pixels that changed and those painted over,
// instead of all of them (the enlargement is one of the dearest steps of a frame on a software
// rasteriser, and most of a calm room stays as it was).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace nook::render {

// A rectangle of the target framebuffer in GL pixels (origin bottom left).
struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Viewport&) const = default;
};

// The part of `rect` inside `bounds` (empty when they do not meet).
Viewport clipped(const Viewport& rect, const Viewport& bounds);

// Whether two rectangles share a pixel.
bool overlap(const Viewport& a, const Viewport& b);

struct ScreenRecord {
  // The screen may hold anything: a window's back buffer after a swap, or a screen that was
  // cleared or resized. The next picture is shown whole.
  bool unknown = true;
  // Rectangles drawn under the picture since it was last shown (GL pixels of the screen): the
  // next picture is shown there again.
  std::vector<Viewport> drawnOver;
  // Where the interface's last paint over the picture lies (GL pixels). It stays on the screen
  // from frame to frame: an interface that would paint the same again need not.
  std::vector<Viewport> paintedOver;
  // The picture was shown again over part of `paintedOver`, or the screen was forgotten, since
  // the interface last painted over it: it must paint again, over the picture shown there anew.
  bool paintSpoilt = true;
  // Where the screen was drawn on since it was last presented (GL pixels), or all of it
  // (`changedWhole`). A screen that keeps its frames shows the last one presented until then:
  // only these rectangles need presenting, and while there are none, nothing.
  std::vector<Viewport> changed;
  bool changedWhole = true;

  void forget() {
    unknown = true;
    drawnOver.clear();
    paintedOver.clear();
    paintSpoilt = true;
    changedWhole = true;
  }

  bool drawn() const { return changedWhole || !changed.empty(); }
  // Notes `area` as drawn on since the last present; past a few rectangles they become the one
  // around them all (presenting each one costs more than a few pixels too many).
  void drew(const Viewport& area);
  // The screen was presented.
  void presented() {
    changed.clear();
    changedWhole = false;
  }

  // The picture was just shown in `area` (GL pixels).
  void shownIn(const Viewport& area) {
    drew(area);
    for (const Viewport& paint : paintedOver)
      if (overlap(area, paint)) paintSpoilt = true;
  }

  // Looks at the screen before drawing into it: one that does not keep its last frame, or that
  // changed size since the last look (a resize clears it), is forgotten.
  void look(bool keepsLastFrame, int width, int height) {
    if (!keepsLastFrame || width != width_ || height != height_) forget();
    keepsFrames_ = keepsLastFrame;
    width_ = width;
    height_ = height;
  }
  // As the last look found (a screen not looked at yet is taken to keep them).
  bool keepsFrames() const { return keepsFrames_; }

 private:
  bool keepsFrames_ = true;
  int width_ = 0;
  int height_ = 0;
};

// Side of the square blocks the changes of a picture are found in.
inline constexpr int changeBlock = 16;

// The rectangles of picture pixels (GL order, bottom row first) where two RGBA pictures of
// `width` by `height` differ: the changed blocks of each row of blocks, neighbours joined, and
// rectangles of the same columns in consecutive rows joined.
std::vector<Viewport> changedBlocks(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
                                    int width, int height);

// The screen pixels that show the picture pixels `rect` when a `width` by `height` picture is
// enlarged into `viewport` with nearest sampling (a pixel more on every side, so no rounding of
// the driver's can leave one out), within the viewport.
Viewport shownArea(const Viewport& rect, int width, int height, const Viewport& viewport);

}  // namespace nook::render
