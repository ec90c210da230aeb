// The full-screen pass that turns the G-buffer into palette colours, and the colour table it
// reads. The table texture is replaced only when the renderer rebuilds the table.
#pragma once

#include "render/colour_table.h"
#include "render/gl_objects.h"
#include "render/palette_settings.h"
#include "render/uniform_cache.h"

namespace nook::render {

class PalettePass {
 public:
  PalettePass();

  void setColourTable(const ColourTable& table);
  PaletteSettings settings;

  // Draws into the bound framebuffer of width by height pixels from the given G-buffer texture
  // (any format whose channels read as 0..1).
  void draw(GLuint gbufferTexture, int width, int height);

 private:
  Program program_;
  UniformCache uniforms_;
  VertexArray emptyVertices_;
  Texture lut_;
  int bases_ = 1;
};

}  // namespace nook::render
