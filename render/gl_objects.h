// Small owning handles for OpenGL objects and the shader compiler. Every handle deletes its
// object when it goes; they move but never copy. All calls need a current GL 3.3 core context.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/gl_api.h"

namespace nook::render {

template <void (*Delete)(GLuint)>
class GlHandle {
 public:
  GlHandle() = default;
  explicit GlHandle(GLuint id) : id_(id) {}
  GlHandle(GlHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) {
      reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;
  ~GlHandle() { reset(); }

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    if (id_ != 0) Delete(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

void deleteTexture(GLuint id);
void deleteFramebuffer(GLuint id);
void deleteRenderbuffer(GLuint id);
void deleteBuffer(GLuint id);
void deleteVertexArray(GLuint id);
void deleteProgram(GLuint id);

using Texture = GlHandle<deleteTexture>;
using Framebuffer = GlHandle<deleteFramebuffer>;
using Renderbuffer = GlHandle<deleteRenderbuffer>;
using Buffer = GlHandle<deleteBuffer>;
using VertexArray = GlHandle<deleteVertexArray>;
using Program = GlHandle<deleteProgram>;

// New, empty GL objects, owned from the start.
Texture newTexture();
Framebuffer newFramebuffer();
Renderbuffer newRenderbuffer();
Buffer newBuffer();
VertexArray newVertexArray();

// Compiles and links a program from source pieces; each stage's pieces are joined after the
// version line. Throws std::runtime_error with the compiler's log on failure.
Program linkProgram(const std::vector<std::string_view>& vertexPieces,
                    const std::vector<std::string_view>& fragmentPieces);

// A 2D RGBA8 texture with nearest sampling and edge clamping; pixels may be null.
Texture makeTexture2D(int width, int height, const void* rgbaPixels);

// An RGBA8 colour texture with a depth renderbuffer behind one framebuffer.
struct ColourTarget {
  Texture colour;
  Renderbuffer depth;
  Framebuffer framebuffer;
  int width = 0;
  int height = 0;
};
ColourTarget makeColourTarget(int width, int height);
// The target's RGBA8 texels, the top row first.
std::vector<std::uint8_t> readColourTarget(const ColourTarget& target);

// Throws std::runtime_error naming the step when GL reports an error.
void checkGl(const char* step);

}  // namespace nook::render
