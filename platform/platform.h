// The border between the program and the operating system. A Surface is the main window or a
// headless off-screen surface; either one owns a current OpenGL 3.3 core context on the main
// thread. Nothing outside platform/ and shell/ includes SDL or EGL: the rest of the program sees
// only these plain records and this interface.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nook::platform {

struct Size {
  int width = 0;
  int height = 0;
};

enum class PointerKind { mouse, touch };
enum class PointerPhase { down, move, up, cancel };

// Positions are in logical window pixels (the spec's CSS pixels), origin top left.
struct PointerEvent {
  PointerPhase phase = PointerPhase::down;
  double x = 0;
  double y = 0;
  PointerKind kind = PointerKind::mouse;
  long long id = 0;
};

struct WheelEvent {
  double x = 0;
  double y = 0;
  double delta = 0;  // positive scrolls down / zooms out, in pixels
};

struct KeyEvent {
  std::string key;  // DOM-style names: "Escape", "Tab", "Enter", " ", "a", ...
  bool shift = false;
};

struct ResizeEvent {
  Size logical;
};

struct VisibilityEvent {
  bool visible = true;
};

struct QuitEvent {};

using Event = std::variant<PointerEvent, WheelEvent, KeyEvent, ResizeEvent, VisibilityEvent, QuitEvent>;

class Surface {
 public:
  virtual ~Surface() = default;

  // Logical size (layout units) and the drawable size in device pixels.
  virtual Size logicalSize() const = 0;
  virtual Size pixelSize() const = 0;
  // Shows the frame just drawn (waits for vsync in a window).
  virtual void present() = 0;
  // Minimised or hidden counts as hidden. A headless surface is always visible.
  virtual bool visible() const = 0;
  // Everything the system reported since the last call, oldest first.
  virtual std::vector<Event> pollEvents() = 0;
  // Headless only: change the off-screen size; a window ignores it.
  virtual void resize(Size logical) = 0;
  virtual bool headless() const = 0;
  // Wake lock: keep the screen on while the scene is visible.
  virtual void inhibitScreenSaver(bool on) = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual bool fullscreen() const = 0;
};

// Monotonic high-resolution clock in milliseconds.
double nowMs();
// Wall clock: milliseconds since 1970-01-01 UTC.
double epochMs();

}  // namespace nook::platform
