// An RgbaImage on the GPU. Needs a current OpenGL 3.3 context for its whole life.
#pragma once

#include <cstdint>

#include "ui/rgba_image.h"

namespace nook::ui {

enum class TextureWrap { clamp, repeat };

// Sampling is always nearest: the interface's images are pixel art and icons drawn at whole
// multiples or with deliberately hard edges.
class Texture {
 public:
  explicit Texture(const RgbaImage& image, TextureWrap wrap = TextureWrap::clamp);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;

  // Replaces the pixels; a different size reallocates.
  void update(const RgbaImage& image);

  unsigned id() const { return id_; }
  // Counts every texture made, changed or deleted: while it stands still, each texture name
  // still holds the pixels it held (a deleted name may come back for a new texture).
  static std::uint64_t changes();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  unsigned id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace nook::ui
