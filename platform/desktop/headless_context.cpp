/*
 * Creates an OpenGL 3.3 core context with no window, through EGL's surfaceless Mesa platform, and
 * makes it current without a surface. The constructor goes in order: display, initialisation,
 * desktop GL binding, an 8-bit RGB pbuffer config, then the context. Any failure releases what was
 * made and rethrows. release unbinds the context when it is current, then destroys it; both the
 * destructor and the failed constructor call it.
 */
#include "platform/headless_context.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace nook::platform {

namespace {

[[noreturn]] void fail(const std::string& what) {
  char code[32];
  // The code from eglGetError is appended as four hex digits after the message.
  std::snprintf(code, sizeof code, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
  throw std::runtime_error("headless OpenGL 3.3: " + what + code);
}

}  // namespace

HeadlessContext::HeadlessContext() {
  try {
    // The extension is looked up on EGL_NO_DISPLAY because it is a client extension, known before
    // any display exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
      throw std::runtime_error("headless OpenGL 3.3: EGL offers no surfaceless platform");
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) fail("no surfaceless display");
    // The display is stored before initialising, so any later failure's release has it; release
    // acts only once a context exists.
    display_ = display;
    if (!eglInitialize(display, nullptr, nullptr)) fail("EGL did not initialise");
    if (!eglBindAPI(EGL_OPENGL_API)) fail("desktop OpenGL is not available");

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
    // Only the first matching config is asked for and used.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) fail("no suitable config");
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) fail("no 3.3 core context");
    context_ = context;
    makeCurrent();
    // The version is checked after makeCurrent because epoxy reads it from the current context,
    // and a driver may give less than requested.
    if (epoxy_gl_version() < 33) throw std::runtime_error("headless OpenGL 3.3: the driver offers less than 3.3");
  } catch (...) {
    // Destroys any context made before the failure, then rethrows the original exception.
    release();
    throw;
  }
}

HeadlessContext::~HeadlessContext() { release(); }

void HeadlessContext::makeCurrent() {
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) fail("the context cannot be made current");
}

void HeadlessContext::release() {
  if (context_ == nullptr) return;
  // Unbinding first keeps a destroyed context from staying current on this thread.
  if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  context_ = nullptr;
}

}  // namespace nook::platform
