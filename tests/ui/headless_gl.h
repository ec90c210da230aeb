// Test helper: an off-screen framebuffer on the program's own headless GL 3.3 core context
// (platform/headless_context.h, one for the whole run) that can be read back as an RgbaImage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/interface_pass.h"
#include "ui/geometry.h"
#include "ui/painter.h"
#include "ui/rgba_image.h"

namespace nook::ui::testing {

class HeadlessGl {
 public:
  // None when this machine offers no surfaceless EGL with GL 3.3 core; `why` says what failed.
  // The tests then fail: a machine that cannot draw is a fault to see.
  static std::unique_ptr<HeadlessGl> create(int width, int height, std::string& why);
  ~HeadlessGl();

  // Where a painter hands its draw lists: drawn at once into this framebuffer.
  DrawSubmit submitter();
  // Fills the framebuffer with one colour, as a screen left from an earlier frame.
  void fill(Colour colour);
  // Reads the framebuffer, top row first.
  RgbaImage read() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  HeadlessGl() = default;
  std::unique_ptr<render::InterfacePass> pass_;
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// A colour as the framebuffer holds it: 8 bits a channel, opaque.
inline Rgba8 pixel(Colour c) {
  auto channel = [](float v) { return static_cast<std::uint8_t>(v * 255 + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// Writes an 8-bit RGBA PNG; false on failure.
bool writePng(const RgbaImage& image, const std::string& path);

}  // namespace nook::ui::testing
