// Draws the interface's draw lists (ui/draw_list.h) into a framebuffer: the GPU half of the
// painter. It keeps the GPU copies of the pictures the lists sample, made on first use and again
// when a picture's version moves, and drops a copy once its picture is gone; likewise the glyph
// atlas, uploaded when its version moves.
//
// Needs the GL 3.3 core context current that was current at creation. Each draw sets the state
// it uses (framebuffer, viewport, program, vertex array, texture unit 0) and leaves it so, but
// for blending, which it switches off again: the passes that follow draw opaque.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "render/gl_objects.h"
#include "ui/draw_list.h"

namespace nook::render {

class InterfacePass {
 public:
  InterfacePass();

  // Draws `list` into `framebuffer` (0: the window's), over what is there.
  void draw(const ui::DrawList& list, unsigned framebuffer);
  // How many pictures have a GPU copy (for tests).
  std::size_t textureCount() const { return textures_.size(); }

 private:
  struct Copy {
    std::weak_ptr<const ui::TexturePixels> pixels;
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
    Texture texture;
  };
  // The GPU copy of the batch's picture, made or brought up to date.
  GLuint texture(const ui::DrawBatch& batch);
  void uploadAtlas(const ui::GlyphAtlas& atlas);
  // Drops the copies whose pictures are gone.
  void sweep();

  Program program_;
  GLint viewportLocation_ = -1;
  VertexArray vertexArray_;
  Buffer vertexBuffer_;
  Texture atlas_;
  std::uint64_t atlasIdentity_ = 0;  // whose bitmap atlas_ holds (0: none yet), at which version
  std::uint64_t atlasVersion_ = 0;
  std::unordered_map<std::uint64_t, Copy> textures_;  // by picture identity
};

}  // namespace nook::render
