// The border between the program and the operating system. A Surface is the main window or a
// headless off-screen surface; either one owns a current OpenGL 3.3 core context on the main
// thread. Nothing outside platform/ and shell/ includes SDL or EGL: the rest of the program sees
// only these plain records and this interface.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nook::platform {

struct Size {
  int width = 0;
  int height = 0;
};

enum class PointerKind { mouse, touch };
enum class PointerPhase { down, move, up, cancel };

// Positions are in logical window pixels (layout units), origin top left.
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

// The window went full screen or came back, by the program's own request or the window
// manager's (its menu, a key of its own).
struct FullscreenEvent {
  bool on = false;
};

using Event =
    std::variant<PointerEvent, WheelEvent, KeyEvent, ResizeEvent, VisibilityEvent, QuitEvent, FullscreenEvent>;

// A rectangle of a framebuffer in device pixels, origin bottom left as in GL.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

enum class Theme { light, dark };

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The boot colour: the window shows it before the front end draws anything.
inline constexpr Colour bootColour{0x12, 0x12, 0x14};

class Surface {
 public:
  virtual ~Surface() = default;

  // Logical size (layout units) and the drawable size in device pixels.
  virtual Size logicalSize() const = 0;
  virtual Size pixelSize() const = 0;
  // Shows the frame just drawn (waits for vsync in a window).
  virtual void present() = 0;
  // Shows the frame just drawn where only `changed` differs from the frame last presented (a
  // surface that keeps its frames); one that cannot show part of a frame shows it whole.
  virtual void presentChanged(std::span<const PixelRect> changed) {
    (void)changed;
    present();
  }
  // Minimised or hidden counts as hidden. A headless surface is always visible.
  virtual bool visible() const = 0;
  // Everything the system reported since the last call, oldest first.
  virtual std::vector<Event> pollEvents() = 0;
  // Headless only: change the off-screen size; a window ignores it.
  virtual void resize(Size logical) = 0;
  virtual bool headless() const = 0;
  // Whether the framebuffer still holds the last frame when the next one begins. An off-screen
  // framebuffer does; a window's back buffer after a swap may hold anything.
  virtual bool keepsLastFrame() const = 0;
  // Wake lock: keep the screen on while the scene is visible.
  virtual void inhibitScreenSaver(bool on) = 0;
  // Throws std::runtime_error when the system refuses. A change is reported as a
  // FullscreenEvent, as one the window manager makes is.
  virtual void setFullscreen(bool on) = 0;
  virtual bool fullscreen() const = 0;
  // Keeps the window above the others; a surface without a window manager has nothing to keep.
  virtual void setAlwaysOnTop(bool) {}

  // The GL framebuffer the final image is drawn into: 0 for a window, the off-screen
  // framebuffer of a headless surface. Bind it instead of assuming 0.
  virtual unsigned screenFramebuffer() const = 0;
  // Asks the surface to close: the next pollEvents reports a QuitEvent. Safe from any thread.
  virtual void requestClose() = 0;
  // The window's colour scheme, as the front end last told it (follows the system until then).
  virtual void setTheme(Theme theme) = 0;
  // The window background: the colour around the game picture where the front end draws
  // nothing of its own (the boot colour until the front end sets another).
  virtual void setBackground(Colour colour) = 0;
  virtual Colour background() const = 0;
  // Puts text on the system clipboard; false when the system refuses. A headless surface keeps
  // the text in memory (readable with clipboardText) since there is no system clipboard.
  virtual bool setClipboardText(std::string_view text) = 0;
  virtual std::optional<std::string> clipboardText() const = 0;
  // The user's preferred language tags ("de-AT", "en"), most preferred first; may be empty.
  virtual std::vector<std::string> preferredLocales() const = 0;
  // Whether a touch screen is attached: the device counts as a tablet for the host.
  virtual bool touchScreen() const = 0;
};

// How the main window looks at start (the shell's window configuration), or the headless size.
struct SurfaceOptions {
  bool headless = false;
  Size headlessSize{1000, 600};
  int headlessScale = 1;  // device pixels per logical pixel off-screen, as on a dense screen
  std::string title;
  std::string appId;  // the window's class (X11) and application id (Wayland): the desktop entry's name
  Size windowSize;    // inner size when not maximized, logical pixels
  Size minimumSize;   // the window never gets smaller
  bool maximized = false;
};

// Opens the main window (or the headless surface) with a current OpenGL 3.3 core context on
// the calling thread. Throws std::runtime_error describing why when that is impossible, for
// example when there is no real display.
std::unique_ptr<Surface> openSurface(const SurfaceOptions& options);

// Monotonic high-resolution clock in milliseconds.
double nowMs();
// Wall clock: milliseconds since 1970-01-01 UTC.
double epochMs();

}  // namespace nook::platform
