// Test helper: an OpenGL 3.3 core context without any display (EGL, surfaceless Mesa) drawing
// into an off-screen framebuffer that can be read back as an RgbaImage.
#pragma once

#include <memory>
#include <string>

#include "ui/rgba_image.h"

namespace nook::ui::testing {

class HeadlessGl {
 public:
  // None when this machine offers no surfaceless EGL with GL 3.3 core; `why` says what failed.
  static std::unique_ptr<HeadlessGl> create(int width, int height, std::string& why);
  ~HeadlessGl();

  // Reads the framebuffer, top row first.
  RgbaImage read() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  HeadlessGl() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// Writes an 8-bit RGBA PNG; false on failure.
bool writePng(const RgbaImage& image, const std::string& path);

}  // namespace nook::ui::testing
