#include "tests/render/headless_gl.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace nook::render::testing {

namespace {

struct Context {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  std::string error;
};

Context create() {
  Context out;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay) out.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (out.display == EGL_NO_DISPLAY) out.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (out.display == EGL_NO_DISPLAY || !eglInitialize(out.display, nullptr, nullptr)) {
    out.error = "no EGL display";
    return out;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    out.error = "EGL offers no desktop OpenGL";
    return out;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(out.display, configAttributes, &config, 1, &count);
  const EGLint contextAttributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  out.context =
      eglCreateContext(out.display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  if (out.context == EGL_NO_CONTEXT) {
    out.error = "no GL 3.3 core context";
    return out;
  }
  if (!eglMakeCurrent(out.display, EGL_NO_SURFACE, EGL_NO_SURFACE, out.context)) {
    out.error = "the GL context cannot be made current without a surface";
    out.context = EGL_NO_CONTEXT;
  }
  return out;
}

}  // namespace

bool useHeadlessGl(std::string& whyNot) {
  static const Context context = create();
  whyNot = context.error;
  return context.context != EGL_NO_CONTEXT;
}

}  // namespace nook::render::testing
