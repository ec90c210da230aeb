/*
 * Puts the front end on the page's canvas with a WebGL 2 context. The page's events are queued
 * through queueEvent into one static list. pollEvents takes that list whole, once per poll.
 * openPageSurface creates the context on "#screen", makes it current, and wraps it. Size,
 * visibility, fullscreen, wake lock and clipboard go to page calls.
 */
#include "web/web_surface.h"

#include <cmath>
#include <emscripten.h>
#include <stdexcept>
#include <string>
#include <vector>

#include <emscripten/html5.h>

#include "web/page_calls.h"

namespace nook::web {

namespace {

// Filled by queueEvent and requestClose, and emptied by pollEvents.
std::vector<platform::Event>& pending() {
  static std::vector<platform::Event> events;
  return events;
}

class PageSurface final : public platform::Surface {
 public:
  explicit PageSurface(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) : context_(context) {}
  ~PageSurface() override { emscripten_webgl_destroy_context(context_); }

  platform::Size logicalSize() const override {
    double width = 0, height = 0;
    // CSS pixels, rounded to whole numbers.
    emscripten_get_element_css_size(canvasSelector, &width, &height);
    return {int(std::lround(width)), int(std::lround(height))};
  }

  // The drawing buffer follows the element's size at the device-pixel ratio; it is set here,
  // where the frame asks for it, so the size and the buffer never disagree within a frame.
  platform::Size pixelSize() const override {
    // A 400×300 element at a ratio of 1.5 gives a 600×450 buffer. Each side is at least 1 pixel.
    // The canvas is resized only when its size differs.
    const platform::Size logical = logicalSize();
    const double ratio = emscripten_get_device_pixel_ratio();
    const platform::Size pixels{std::max(1, int(std::lround(logical.width * ratio))),
                                std::max(1, int(std::lround(logical.height * ratio)))};
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvasSelector, &width, &height);
    if (width != pixels.width || height != pixels.height)
      emscripten_set_canvas_element_size(canvasSelector, pixels.width, pixels.height);
    return pixels;
  }

  // The browser shows the drawing buffer once the animation-frame callback returns.
  void present() override {}
  bool visible() const override { return page::visible(); }

  std::vector<platform::Event> pollEvents() override {
    std::vector<platform::Event> events;
    // The swap leaves an empty queue, so events queued while these are handled wait for the next
    // poll.
    events.swap(pending());
    return events;
  }

  void resize(platform::Size) override {}
  bool headless() const override { return false; }
  // The page's drawing buffer is not preserved between frames.
  bool keepsLastFrame() const override { return false; }
  // The screen saver is held off through the page's wake lock.
  void inhibitScreenSaver(bool on) override { page::wakeLock(on); }
  void setFullscreen(bool on) override {
    if (!page::setFullscreen(on)) throw std::runtime_error("the browser refused fullscreen");
  }
  bool fullscreen() const override { return page::fullscreen(); }
  unsigned screenFramebuffer() const override { return 0; }
  // Closing is queued as a QuitEvent, so it arrives with the next poll.
  void requestClose() override { pending().push_back(platform::QuitEvent{}); }
  void setTheme(platform::Theme theme) override { theme_ = theme; }
  void setBackground(platform::Colour colour) override { background_ = colour; }
  platform::Colour background() const override { return background_; }
  bool setClipboardText(std::string_view text) override { return page::copyText(text); }
  // Reading the clipboard always gives nothing here.
  std::optional<std::string> clipboardText() const override { return std::nullopt; }
  std::vector<std::string> preferredLocales() const override { return page::languages(); }
  // Counts as a touch screen only when the page reports more than one touch point.
  bool touchScreen() const override { return page::touchPoints() > 1; }

 private:
  static constexpr const char* canvasSelector = "#screen";
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
  platform::Theme theme_ = platform::Theme::dark;
  platform::Colour background_ = platform::bootColour;
};

}  // namespace

void queueEvent(platform::Event event) { pending().push_back(std::move(event)); }

std::unique_ptr<platform::Surface> openPageSurface() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = false;
  attributes.antialias = false;
  attributes.premultipliedAlpha = true;
  attributes.preserveDrawingBuffer = false;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#screen", &attributes);
  // A handle of zero or less means the context could not be created.
  if (context <= 0) throw std::runtime_error("this browser offers no WebGL 2");
  // The context is made current before the surface is returned, so GL calls that follow draw to
  // this canvas.
  emscripten_webgl_make_context_current(context);
  return std::make_unique<PageSurface>(context);
}

}  // namespace nook::web
