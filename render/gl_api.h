// The one place that picks the GL headers: desktop OpenGL 3.3 core through libepoxy, or OpenGL
// ES 3.0 (WebGL 2) in the page build. The few calls that differ between the two go through the
// helpers below; everything else the renderer uses is common to both.
#pragma once

#include <string_view>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace nook::render::gl {

#ifdef __EMSCRIPTEN__
// GLSL ES has no default precision for floats in fragment shaders, nor for 3D and shadow
// samplers; the shaders assume desktop precision throughout.
inline constexpr std::string_view versionLine =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
    "precision highp samplerCube;\n";
// WebGL cannot read a depth buffer back to the CPU.
inline constexpr bool canReadDepth = false;
#else
inline constexpr std::string_view versionLine = "#version 330 core\n";
inline constexpr bool canReadDepth = true;
#endif

inline void clearDepth(float depth) {
#ifdef __EMSCRIPTEN__
  glClearDepthf(depth);
#else
  glClearDepth(depth);
#endif
}

// The bound framebuffer draws into no colour buffer (a depth-only target).
inline void drawNoColour() {
#ifdef __EMSCRIPTEN__
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
#else
  glDrawBuffer(GL_NONE);
#endif
  glReadBuffer(GL_NONE);
}

// Several ranges of the bound vertex array in one call where the API has it.
inline void multiDrawArrays(const GLint* firsts, const GLsizei* counts, GLsizei ranges) {
#ifdef __EMSCRIPTEN__
  for (GLsizei i = 0; i < ranges; ++i) glDrawArrays(GL_TRIANGLES, firsts[i], counts[i]);
#else
  glMultiDrawArrays(GL_TRIANGLES, firsts, counts, ranges);
#endif
}

inline void multiDrawElements(const GLsizei* counts, const void* const* offsets, GLsizei ranges) {
#ifdef __EMSCRIPTEN__
  for (GLsizei i = 0; i < ranges; ++i) glDrawElements(GL_TRIANGLES, counts[i], GL_UNSIGNED_INT, offsets[i]);
#else
  glMultiDrawElements(GL_TRIANGLES, counts, GL_UNSIGNED_INT, offsets, ranges);
#endif
}

}  // namespace nook::render::gl
