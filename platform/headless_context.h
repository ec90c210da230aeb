// A GL 3.3 core context without any window: EGL on Mesa's surfaceless platform, which works on
// machines with no display and no GPU (llvmpipe). The one place that sets such a context up: the
// headless surface, the tests that draw and the render benchmark all make theirs here.
#pragma once

namespace nook::platform {

class HeadlessContext {
 public:
  // Creates the context and makes it current on the calling thread. Throws std::runtime_error
  // naming the step that failed ("headless OpenGL 3.3: no 3.3 core context (EGL error 0x3009)").
  HeadlessContext();
  // Releases the context. The display stays initialised: terminating it unloads the GL driver,
  // whose own allocations then show up as leaks from a module no suppression can name.
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  // Makes this context current again on the calling thread.
  void makeCurrent();

 private:
  void release();

  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace nook::platform
