/*
 * Gives GL objects owning handles, compiles and links shader programs, builds RGBA8 textures and
 * colour targets, and reads targets back. Shader stages are compiled from pieces placed after the
 * shared version line, and the attribute slots are fixed before the link. Every failure along the
 * way deletes what it made and throws std::runtime_error carrying GL's log.
 */
#include "render/gl_objects.h"

#include <algorithm>
#include <stdexcept>

namespace nook::render {

// These plain functions are the template arguments for the GlHandle types in the header.
void deleteTexture(GLuint id) { glDeleteTextures(1, &id); }
void deleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void deleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
void deleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
void deleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
void deleteProgram(GLuint id) { glDeleteProgram(id); }

namespace {

// The shaders are written in the subset shared by GLSL 3.30 core and GLSL ES 3.00; only the
// version line (with ES's default precisions) differs between the two.
constexpr std::string_view versionLine = gl::versionLine;

GLuint compileStage(GLenum stage, const std::vector<std::string_view>& pieces) {
  // The version line goes first, because each stage must open with #version. Explicit lengths mean
  // the pieces need no null terminator.
  std::vector<const GLchar*> texts{versionLine.data()};
  std::vector<GLint> lengths{GLint(versionLine.size())};
  for (std::string_view piece : pieces) {
    texts.push_back(piece.data());
    lengths.push_back(GLint(piece.size()));
  }
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, GLsizei(texts.size()), texts.data(), lengths.data());
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so log.data() is valid even when the driver reports a zero length.
    std::string log(std::size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    // The shader is deleted before the throw, so a failed compile leaves no object behind.
    glDeleteShader(shader);
    throw std::runtime_error("shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

Program linkProgram(const std::vector<std::string_view>& vertexPieces,
                    const std::vector<std::string_view>& fragmentPieces) {
  const GLuint vertex = compileStage(GL_VERTEX_SHADER, vertexPieces);
  GLuint fragment = 0;
  try {
    fragment = compileStage(GL_FRAGMENT_SHADER, fragmentPieces);
  } catch (...) {
    glDeleteShader(vertex);
    throw;
  }
  // Made an owning Program first, so a throw at the link check deletes it through the destructor.
  Program program(glCreateProgram());
  glAttachShader(program.id(), vertex);
  glAttachShader(program.id(), fragment);
  // Fixed attribute slots so every mesh's vertex array works with every program.
  glBindAttribLocation(program.id(), 0, "position");
  glBindAttribLocation(program.id(), 1, "normal");
  glBindAttribLocation(program.id(), 2, "uv");
  glBindAttribLocation(program.id(), 3, "bary");
  glBindAttribLocation(program.id(), 4, "aSeed");
  glLinkProgram(program.id());
  // Shaders still attached are only flagged for deletion; they go with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program.id(), length, nullptr, log.data());
    throw std::runtime_error("shader program does not link: " + log);
  }
  return program;
}

Texture newTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return Texture(id);
}

Framebuffer newFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return Framebuffer(id);
}

Renderbuffer newRenderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return Renderbuffer(id);
}

Buffer newBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return Buffer(id);
}

VertexArray newVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return VertexArray(id);
}

Texture makeTexture2D(int width, int height, const void* rgbaPixels) {
  Texture texture = newTexture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  // An unpack alignment of 1 reads rows of any width tightly packed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // With null pixels, the storage is allocated and left undefined.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaPixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

ColourTarget makeColourTarget(int width, int height) {
  ColourTarget target;
  target.width = width;
  target.height = height;
  // The colour texture gets the same nearest sampling and edge clamping as any makeTexture2D
  // texture.
  target.colour = makeTexture2D(width, height, nullptr);
  target.depth = newRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, target.depth.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  target.framebuffer = newFramebuffer();
  // The framebuffer is left bound when this returns.
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colour.id(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth.id());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("render target is incomplete");
  return target;
}

void checkGl(const char* step) {
  const GLenum error = glGetError();
  // The GL error is reported as its numeric value.
  if (error != GL_NO_ERROR) throw std::runtime_error(std::string("GL error in ") + step + ": " + std::to_string(error));
}

std::vector<std::uint8_t> readColourTarget(const ColourTarget& target) {
  std::vector<std::uint8_t> bottomUp(std::size_t(target.width) * target.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer.id());
  // A pack alignment of 1 keeps rows tightly packed at width * 4 bytes, matching the vector's
  // size.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; pictures and masks are read top row first.
  const std::size_t rowBytes = std::size_t(target.width) * 4;
  std::vector<std::uint8_t> topDown(bottomUp.size());
  // With a height of 3, output row 0 comes from GL row 2, and row 2 from GL row 0.
  for (int y = 0; y < target.height; ++y)
    std::copy_n(bottomUp.data() + std::size_t(target.height - 1 - y) * rowBytes, rowBytes,
                topDown.data() + std::size_t(y) * rowBytes);
  return topDown;
}

}  // namespace nook::render
