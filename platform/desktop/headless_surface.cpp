#include "platform/headless_surface.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include <epoxy/gl.h>

#include "platform/headless_context.h"
#include "platform/preferred_locales.h"

namespace nook::platform {

namespace {

class HeadlessSurface final : public Surface {
 public:
  HeadlessSurface(Size size, int scale) : scale_(scale) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    try {
      allocate(size);
    } catch (...) {
      release();
      throw;
    }
  }

  ~HeadlessSurface() override { release(); }

  Size logicalSize() const override { return size_; }
  Size pixelSize() const override { return {size_.width * scale_, size_.height * scale_}; }
  void present() override { glFlush(); }
  bool visible() const override { return true; }

  std::vector<Event> pollEvents() override {
    std::vector<Event> events;
    events.swap(pending_);
    if (closeRequested_.exchange(false)) events.push_back(QuitEvent{});
    return events;
  }

  void resize(Size logical) override {
    if (logical.width < 1 || logical.height < 1) return;
    if (logical.width == size_.width && logical.height == size_.height) return;
    allocate(logical);
    pending_.push_back(ResizeEvent{size_});
  }

  bool headless() const override { return true; }
  bool keepsLastFrame() const override { return true; }
  void inhibitScreenSaver(bool) override {}
  // An off-screen surface has no screen to fill; it keeps its size but reports the change as a
  // window does.
  void setFullscreen(bool on) override {
    if (on != fullscreen_) pending_.push_back(FullscreenEvent{on});
    fullscreen_ = on;
  }
  bool fullscreen() const override { return fullscreen_; }
  unsigned screenFramebuffer() const override { return framebuffer_; }
  void requestClose() override { closeRequested_ = true; }
  void setTheme(Theme) override {}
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
  // The framebuffer goes before the context does (members go after the destructor's body).
  void release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
  }

  // (Re)creates the colour storage at the new size and clears it to the background, so a frame
  // read before anything is drawn shows the boot colour, as a window would. Like the window it
  // has no depth or stencil: the room is drawn in the renderer's own targets, the interface flat.
  void allocate(Size size) {
    size_ = size;
    const Size pixels = pixelSize();
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixels.width, pixels.height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("headless OpenGL 3.3: the off-screen framebuffer is incomplete");
    glViewport(0, 0, pixels.width, pixels.height);
    glClearColor(background_.red / 255.0f, background_.green / 255.0f, background_.blue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  HeadlessContext context_;
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  Size size_;  // logical
  int scale_ = 1;
  std::vector<Event> pending_;
  std::atomic<bool> closeRequested_{false};
  bool fullscreen_ = false;
  Colour background_ = bootColour;
  std::optional<std::string> clipboard_;
};

}  // namespace

std::unique_ptr<Surface> openHeadlessSurface(Size size, int scale) {
  return std::make_unique<HeadlessSurface>(size, scale);
}

}  // namespace nook::platform
