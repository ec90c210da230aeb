#include "platform/sdl_window.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

#include "platform/preferred_locales.h"
#include "platform/sdl_keys.h"
#include "platform/x11_window.h"
#include "platform/x11_window_state.h"

namespace nook::platform {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// The mouse is pointer 1; fingers are numbered after it.
constexpr long long mousePointerId = 1;

class SdlWindow final : public Surface {
 public:
  explicit SdlWindow(const SurfaceOptions& options) {
    try {
      open(options);
    } catch (...) {
      release();
      throw;
    }
  }
  ~SdlWindow() override { release(); }

  Size logicalSize() const override {
    Size size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return {static_cast<int>(size.width / desktopScale_), static_cast<int>(size.height / desktopScale_)};
  }
  Size pixelSize() const override {
    Size size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
  }
  void present() override { showKept(); }
  void presentChanged(std::span<const PixelRect> changed) override {
    if (kept_) {
      showKept();
      return;
    }
    x11_->presentAreas(changed, keptSize_);
    shownSize_ = keptSize_;
  }
  bool visible() const override {
    return !covered_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
  }
  std::vector<Event> pollEvents() override;
  void resize(Size) override {}
  bool headless() const override { return false; }
  bool keepsLastFrame() const override { return true; }
  void inhibitScreenSaver(bool on) override { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); }
  void setFullscreen(bool on) override {
    // SDL ignores a request for the state it believes the window is in. When the window manager
    // changed it behind SDL's back, SDL is first put in the opposite state, so that the request
    // reaches the manager.
    if (sdlFullscreen() == on && fullscreen() != on)
      SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) fail("fullscreen refused");
    fullscreenMayHaveChanged_ = true;
  }
  // The window manager's word where there is one: SDL2 does not hear of its changes on X11.
  bool fullscreen() const override { return windowManagerFullscreen(window_).value_or(sdlFullscreen()); }
  void setAlwaysOnTop(bool on) override { SDL_SetWindowAlwaysOnTop(window_, on ? SDL_TRUE : SDL_FALSE); }
  unsigned screenFramebuffer() const override { return kept_; }  // 0 while drawing in the back buffer
  void requestClose() override {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  // SDL2 has no window-theme operation; the title bar keeps following the system.
  void setTheme(Theme) override {}
  void setBackground(Colour colour) override { background_ = colour; }
  Colour background() const override { return background_; }
  bool setClipboardText(std::string_view text) override { return SDL_SetClipboardText(std::string(text).c_str()) == 0; }
  std::optional<std::string> clipboardText() const override {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
  }
  std::vector<std::string> preferredLocales() const override { return systemPreferredLocales(); }
  bool touchScreen() const override {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
      if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
  }

 private:
  void open(const SurfaceOptions& options);
  void release();
  void clearToBackground();
  bool sdlFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
  // (Re)makes the kept frame at the drawable's size, filled with the background.
  void keepFrames();
  // Copies the kept frame to the back buffer and swaps.
  void showKept();
  void pointerFromMouse(std::vector<Event>& events, PointerPhase phase, int x, int y) const;
  // Reports a change of visible() since the last report.
  void noteVisibility(std::vector<Event>& events);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  bool shownVisible_ = true;
  bool shownFullscreen_ = false;
  // A new size, or a request of our own: a display without a window manager takes the request
  // without any new size.
  bool fullscreenMayHaveChanged_ = false;
  // Window pixels per layout pixel where SDL does not scale by itself: X11 reports a dense
  // screen only through the desktop's font resolution (Xft.dpi), and SDL2 sizes windows in
  // device pixels there. Wayland and macOS scale through the drawable instead, and this stays 1.
  double desktopScale_ = 1;
  std::optional<X11Window> x11_;
  bool covered_ = false;  // by other windows, whole
  Colour background_ = bootColour;
  // Unless X11 presents part of the back buffer (x11_window.h), the frame is drawn into this
  // framebuffer, kept between frames, and copied whole to the window to present it: after a
  // swap the window's back buffer may hold anything, so without it every frame would enlarge
  // the whole picture and paint the whole interface again.
  GLuint kept_ = 0;
  GLuint keptColour_ = 0;
  Size keptSize_;
  // The size of the last frame presented: until a frame is drawn at a new size, the back buffer
  // holds nothing to show again.
  Size shownSize_;
  bool resizedSinceShown() const {
    const Size now = pixelSize();
    return kept_ == 0 && (now.width != shownSize_.width || now.height != shownSize_.height);
  }
};

void SdlWindow::open(const SurfaceOptions& options) {
  // Touch and mouse stay apart: no synthetic mouse events from fingers or the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The wake lock is ours to take; SDL would otherwise block the screen saver all the time.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's class and application id name the desktop entry, so docks and task bars show
  // its icon; a value the user set in the environment wins.
  if (!options.appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("no display");
  sdlStarted_ = true;
  // SDL falls back to drivers that show nothing when there is no display; a window nobody
  // can see is a failed start.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver.empty() || driver == "offscreen" || driver == "dummy")
    throw std::runtime_error("no display (only the \"" + std::string(driver) + "\" video driver is available)");

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The room is drawn in the renderer's own targets and the interface flat over it: the window
  // needs no depth or stencil of its own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  // Created hidden: it is shown only once the context exists and the first frame is the boot
  // colour, so a failed start shows no window and a good one never flashes white.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (driver == "x11") desktopScale_ = x11DesktopScale().value_or(1);
  auto device = [this](int logical) { return static_cast<int>(logical * desktopScale_); };
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             device(options.windowSize.width), device(options.windowSize.height), flags);
  if (!window_) fail("the window could not be created");
  SDL_SetWindowMinimumSize(window_, device(options.minimumSize.width), device(options.minimumSize.height));
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) fail("no OpenGL 3.3 core context");
  if (epoxy_gl_version() < 33) throw std::runtime_error("no OpenGL 3.3 core context: the driver offers less");
  // Vsync paces the frame loop; a driver without it still runs, only faster.
  SDL_GL_SetSwapInterval(1);

  // Dropped files and texts are not taken.
  for (auto type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE}) SDL_EventState(type, SDL_DISABLE);

  clearToBackground();
  SDL_ShowWindow(window_);
  if (options.maximized) SDL_MaximizeWindow(window_);
  clearToBackground();
  x11_.emplace(window_);
  if (!x11_->presentsAreas()) {
    glGenFramebuffers(1, &kept_);
    glGenRenderbuffers(1, &keptColour_);
  }
  keepFrames();
}

void SdlWindow::noteVisibility(std::vector<Event>& events) {
  if (visible() == shownVisible_) return;
  shownVisible_ = visible();
  events.push_back(VisibilityEvent{shownVisible_});
}

void SdlWindow::keepFrames() {
  keptSize_ = pixelSize();
  if (!kept_) return;  // the back buffer keeps them
  glBindRenderbuffer(GL_RENDERBUFFER, keptColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, std::max(keptSize_.width, 1), std::max(keptSize_.height, 1));
  glBindFramebuffer(GL_FRAMEBUFFER, kept_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColour_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the window's frame cannot be kept: the driver refused its framebuffer");
  glViewport(0, 0, keptSize_.width, keptSize_.height);
  glClearColor(background_.red / 255.0f, background_.green / 255.0f, background_.blue / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void SdlWindow::showKept() {
  if (!kept_) {
    const PixelRect whole{0, 0, keptSize_.width, keptSize_.height};
    x11_->presentAreas({&whole, 1}, keptSize_);
    shownSize_ = keptSize_;
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, keptSize_.width, keptSize_.height, 0, 0, keptSize_.width, keptSize_.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, kept_);
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::release() {
  if (context_) {
    if (kept_) glDeleteFramebuffers(1, &kept_);
    if (keptColour_) glDeleteRenderbuffers(1, &keptColour_);
    SDL_GL_DeleteContext(context_);
  }
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
}

void SdlWindow::clearToBackground() {
  const Size pixels = pixelSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, pixels.width, pixels.height);
  glClearColor(background_.red / 255.0f, background_.green / 255.0f, background_.blue / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::pointerFromMouse(std::vector<Event>& events, PointerPhase phase, int x, int y) const {
  events.push_back(PointerEvent{phase, x / desktopScale_, y / desktopScale_, PointerKind::mouse, mousePointerId});
}

std::vector<Event> SdlWindow::pollEvents() {
  std::vector<Event> events;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (const std::optional<bool> covered = x11_ ? x11_->covered(event) : std::nullopt) {
      covered_ = *covered;
      noteVisibility(events);
      continue;
    }
    switch (event.type) {
      case SDL_QUIT: events.push_back(QuitEvent{}); break;
      // Only the primary button drives the pointer, as a pointer press in a page would.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        pointerFromMouse(events, event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::down : PointerPhase::up,
                         event.button.x, event.button.y);
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        pointerFromMouse(events, PointerPhase::move, event.motion.x, event.motion.y);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const Size size = logicalSize();
        const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::down
                                   : event.type == SDL_FINGERUP ? PointerPhase::up
                                                                : PointerPhase::move;
        events.push_back(PointerEvent{phase, event.tfinger.x * size.width, event.tfinger.y * size.height,
                                      PointerKind::touch, mousePointerId + 1 + event.tfinger.fingerId});
        break;
      }
      case SDL_MOUSEWHEEL: {
        // Positive scrolls down, in pixels: about 100 per notch, as browsers report it.
        double notches = -event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches != 0)
          events.push_back(
              WheelEvent{event.wheel.mouseX / desktopScale_, event.wheel.mouseY / desktopScale_, notches * 100});
        break;
      }
      case SDL_KEYDOWN: {
        const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        auto name = domKeyName(event.key.keysym.sym, shift);
        if (!name.empty()) events.push_back(KeyEvent{std::move(name), shift});
        break;
      }
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            events.push_back(ResizeEvent{logicalSize()});
            // Full screen comes and goes with a new size, whoever asked for it.
            fullscreenMayHaveChanged_ = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_EXPOSED:
            // The system lost what the window showed: the kept frame is shown again, so a still
            // scene needs no new frame for it.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED && visible() && !resizedSinceShown()) showKept();
            noteVisibility(events);
            break;
          default: break;
        }
        break;
      default: break;
    }
  }
  if (fullscreenMayHaveChanged_) {
    fullscreenMayHaveChanged_ = false;
    if (fullscreen() != shownFullscreen_) {
      shownFullscreen_ = fullscreen();
      events.push_back(FullscreenEvent{shownFullscreen_});
    }
  }
  // Whatever changed the drawable's size (a resize, another display's density), the kept frame
  // follows before anything is drawn into it.
  const Size pixels = pixelSize();
  if (pixels.width != keptSize_.width || pixels.height != keptSize_.height) {
    // The driver looks at the window's size again only after a swap: without one the back
    // buffer would keep its old size, and the frames drawn at the new one would not fit.
    if (!kept_) SDL_GL_SwapWindow(window_);
    keepFrames();
  }
  return events;
}

}  // namespace

std::unique_ptr<Surface> openWindow(const SurfaceOptions& options) { return std::make_unique<SdlWindow>(options); }

}  // namespace nook::platform
