/*
 * Builds the windowless Surface. open() creates an EGL display on Mesa's surfaceless platform, a
 * desktop GL 3.3 core context made current with no EGL surface, and a framebuffer with one RGBA8
 * renderbuffer that takes the place of a window's default framebuffer. allocate() sizes that
 * renderbuffer and clears it to the background, both at opening and on each resize that changes
 * the size. Events come only from resize and requestClose: pollEvents hands over the queued
 * ResizeEvents, then one QuitEvent when a close was asked. The constructor and the destructor both
 * end in release(), which therefore has to cope with a half-built state.
 */
#include "platform/headless_surface.h"

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "platform/preferred_locales.h"

namespace nook::platform {

namespace {

// Appends the pending EGL error code to the message. eglGetError is read here, right after the
// failing call, before any other EGL call can replace it. The 32-byte buffer holds the fixed text
// plus up to eight hex digits.
[[noreturn]] void fail(const std::string& what) {
  char code[32];
  std::snprintf(code, sizeof code, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
  throw std::runtime_error("headless OpenGL 3.3: " + what + code);
}

class HeadlessSurface final : public Surface {
 public:
  // open() throws partway through on any failed step. A constructor that throws never runs the
  // destructor, so the catch must undo whatever open() created before passing the exception on.
  explicit HeadlessSurface(Size size) {
    try {
      open(size);
    } catch (...) {
      release();
      throw;
    }
  }

  ~HeadlessSurface() override { release(); }

  // Logical and pixel sizes are both size_: off-screen there is one device pixel per logical
  // pixel.
  Size logicalSize() const override { return size_; }
  Size pixelSize() const override { return size_; }
  // Nothing is swapped: the image stays in the off-screen framebuffer, and glFlush only hands the
  // queued commands to the driver.
  void present() override { glFlush(); }
  bool visible() const override { return true; }

  // The swap hands over the whole queue and leaves pending_ empty. exchange reads and clears the
  // close flag in one atomic step, so any number of requests between two polls yield one
  // QuitEvent, placed after the resizes.
  std::vector<Event> pollEvents() override {
    std::vector<Event> events;
    events.swap(pending_);
    if (closeRequested_.exchange(false)) events.push_back(QuitEvent{});
    return events;
  }

  // A width or height below 1, or an unchanged size, is ignored: no storage is reallocated and no
  // ResizeEvent is queued. For example, resize({800, 0}) does nothing. A changed size reallocates
  // and clears the framebuffer, then queues the new size.
  void resize(Size logical) override {
    if (logical.width < 1 || logical.height < 1) return;
    if (logical.width == size_.width && logical.height == size_.height) return;
    allocate(logical);
    pending_.push_back(ResizeEvent{size_});
  }

  bool headless() const override { return true; }
  bool keepsLastFrame() const override { return true; }
  void inhibitScreenSaver(bool) override {}
  // An off-screen surface has no screen to fill; it keeps its size.
  void setFullscreen(bool on) override { fullscreen_ = on; }
  bool fullscreen() const override { return fullscreen_; }
  // This is the framebuffer made in open(); callers draw into it instead of framebuffer 0.
  unsigned screenFramebuffer() const override { return framebuffer_; }
  // Only the atomic flag is touched, so this may be called from another thread; pollEvents turns
  // the flag into a QuitEvent.
  void requestClose() override { closeRequested_ = true; }
  void setTheme(Theme) override {}
  // The new colour reaches the framebuffer only at the next allocate(), that is, at the next size
  // change.
  void setBackground(Colour colour) override { background_ = colour; }
  Colour background() const override { return background_; }
  bool setClipboardText(std::string_view text) override {
    clipboard_ = std::string(text);
    return true;
  }
  std::optional<std::string> clipboardText() const override { return clipboard_; }
  std::vector<std::string> preferredLocales() const override { return systemPreferredLocales(); }
  bool touchScreen() const override { return false; }

 private:
  // Everything that was created is released again, also after a failed open.
  void release() {
    // The GL names are deleted while the context is still current, and only then is the context
    // unbound and destroyed. Resetting the handles makes a second call find nothing to do.
    if (context_ != EGL_NO_CONTEXT) {
      glDeleteFramebuffers(1, &framebuffer_);
      glDeleteRenderbuffers(1, &colour_);
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display_, context_);
      context_ = EGL_NO_CONTEXT;
    }
    // The display is terminated on its own, because open() can fail after initialising it but
    // before any context exists.
    if (display_ != EGL_NO_DISPLAY) eglTerminate(display_);
    display_ = EGL_NO_DISPLAY;
  }

  // Each step needs the one before it. The first failure throws and leaves the handles made so far
  // for release().
  void open(Size size) {
    // The extension is queried on EGL_NO_DISPLAY because it is a client extension, available
    // before any display exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
      throw std::runtime_error("headless OpenGL 3.3: EGL offers no surfaceless platform");
    display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY) fail("no surfaceless display");
    if (!eglInitialize(display_, nullptr, nullptr)) fail("EGL did not initialise");
    // Binds desktop OpenGL, not OpenGL ES, for the context created below.
    if (!eglBindAPI(EGL_OPENGL_API)) fail("desktop OpenGL is not available");

    // No alpha, depth or stencil is asked of the config: drawing goes to the renderbuffer made
    // below, never to an EGL surface.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Only the first matching config is taken; a count of 0 means none matched.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) fail("no suitable config");
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) fail("no 3.3 core context");
    // EGL_NO_SURFACE for both draw and read is what the surfaceless platform allows. Without a
    // default framebuffer, the framebuffer made below is the only render target.
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) fail("the context cannot be made current");
    // epoxy reports the version as ten times the major plus the minor, so 33 means 3.3. The check
    // comes after the context is made current because epoxy asks the current context.
    if (epoxy_gl_version() < 33) throw std::runtime_error("headless OpenGL 3.3: the driver offers less than 3.3");

    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    allocate(size);
  }

  // (Re)creates the colour storage at the new size and clears it to the background, so a frame
  // read before anything is drawn shows the boot colour, as a window would. Like the window it
  // has no depth or stencil: the room is drawn in the renderer's own targets, the interface flat.
  void allocate(Size size) {
    size_ = size;
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    // An incomplete framebuffer throws. During open() the constructor's catch releases everything;
    // from resize() the exception reaches the caller.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("headless OpenGL 3.3: the off-screen framebuffer is incomplete");
    glViewport(0, 0, size.width, size.height);
    // Each 8-bit channel becomes a float from 0 to 1; for example, the boot colour's red 0x12 = 18
    // gives 18/255 ≈ 0.071. Alpha is always 1.
    glClearColor(background_.red / 255.0f, background_.green / 255.0f, background_.blue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  Size size_;
  std::vector<Event> pending_;
  std::atomic<bool> closeRequested_{false};
  bool fullscreen_ = false;
  Colour background_ = bootColour;
  std::optional<std::string> clipboard_;
};

}  // namespace

// The concrete class stays inside this file; callers see only the Surface interface.
std::unique_ptr<Surface> openHeadlessSurface(Size size) { return std::make_unique<HeadlessSurface>(size); }

}  // namespace nook::platform
