// An interface texture as widgets hold it: its pixels in memory with an identity and a change
// count (draw_list.h). The painter hands them over in its draw lists; render/'s interface pass
// keeps the GPU copy, made on first use and again after a change, and drops it once the
// texture is gone.
#pragma once

#include <memory>

#include "ui/draw_list.h"
#include "ui/rgba_image.h"

namespace nook::ui {

// Sampling is always nearest: the interface's images are pixel art and icons drawn at whole
// multiples or with deliberately hard edges.
class Texture {
 public:
  explicit Texture(const RgbaImage& image, TextureWrap wrap = TextureWrap::clamp);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  Texture(Texture&&) noexcept = default;
  Texture& operator=(Texture&&) noexcept = default;

  // Replaces the pixels.
  void update(const RgbaImage& image);

  int width() const { return pixels_->image.width; }
  int height() const { return pixels_->image.height; }
  const std::shared_ptr<TexturePixels>& pixels() const { return pixels_; }

 private:
  std::shared_ptr<TexturePixels> pixels_;
};

}  // namespace nook::ui
