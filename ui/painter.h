// The interface's 2D drawing layer on OpenGL 3.3 core. Calls between begin() and end() append
// to one vertex list (boxes, shadows, images, text) that end() draws in order, so later calls
// paint over earlier ones. A frame that is not ended draws nothing: what it asked for can first
// be compared with an earlier frame's drawing, which the screen may still show.
//
// Every position and size is in logical pixels; begin() takes the device-pixel scale and the
// painter converts. Colours are straight alpha; blending is premultiplied internally.
// Clipping rectangles and opacity nest with push/pop.
//
// Contract: a current GL 3.3 core context for the painter's whole life. begin() sets the
// viewport, blending and the painter's own program, vertex array and texture unit 0; it leaves
// them so (the caller's next pass sets its own state). It draws into whatever framebuffer is bound.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/geometry.h"
#include "ui/glyph_atlas.h"
#include "ui/rounded_rect.h"
#include "ui/text_shaper.h"
#include "ui/texture.h"

namespace nook::ui {

struct BoxStyle {
  Colour fill = Colour::hex(0x000000, 0);
  Colour border = Colour::hex(0x000000, 0);
  double borderWidth = 0;  // drawn inside the rectangle
  double radius = 0;
};

class Painter {
 public:
  explicit Painter(const TextShaper& shaper);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // `beforeDrawing` runs once, right before the frame first draws: at end(), or earlier when
  // part of the frame must be drawn early. A frame that is not ended does not run it.
  void begin(Size logical, double deviceScale, std::function<void()> beforeDrawing = {});
  void end();

  // What one frame asked the painter to draw.
  class Drawing;
  // This frame's, once ended; none when part of it had to be drawn early (a clear, or a glyph
  // atlas that filled up), so that it cannot be told apart from a later frame.
  std::optional<Drawing> drawing() const;
  // Whether this frame, not yet ended, asks for exactly the pixels `earlier` drew: the same
  // shapes, with every texture they sample unchanged since.
  bool repeats(const std::optional<Drawing>& earlier) const;

  // Fills the whole target (no blending), e.g. the page colour at the start of a frame.
  void clear(Colour colour);

  void box(const Rect& rect, const BoxStyle& style);
  void shadow(const Rect& rect, double radius, const Shadow& shadow);
  // The whole texture stretched over dest, multiplied by tint (white = as is).
  void image(const Texture& texture, const Rect& dest, Colour tint = Colour::hex(0xffffff));
  // The texture repeated every `tile` logical pixels from dest's top left; needs TextureWrap::repeat.
  void tiled(const Texture& texture, const Rect& dest, Size tile);
  // Shaped text with its pen start at `baseline` (left end of the baseline).
  void text(const ShapedText& text, Point baseline, Colour colour);
  // Shapes and draws one line whose line box starts at topLeft; answers the line box's size.
  Size textLine(std::string_view utf8, const TextStyle& style, Point topLeft, Colour colour);

  void pushClip(const Rect& rect);
  void popClip();
  void pushOpacity(double opacity);
  void popOpacity();
  // Moves everything drawn until the matching pop (slides, scrolling); nests by adding up.
  void pushTranslation(double dx, double dy);
  void popTranslation();

  // Where this painter drew since begin(), in device pixels: neighbouring shapes joined into
  // one rectangle, so a card with its text is one.
  const std::vector<Rect>& painted() const { return painted_; }

  const TextShaper& shaper() const { return shaper_; }
  double deviceScale() const { return scale_; }

 private:
  struct Vertex {
    float position[2];  // device pixels, top left origin
    float uv[2];
    float colour[4];
    float border[4];
    float local[2];  // device pixels from the shape's centre
    float shape[4];  // half width, half height, radius, border width (device pixels)
    float clip[4];   // left, top, right, bottom (device pixels)
    float mode[2];   // kind of fragment, shadow sigma
  };
  enum Kind { kindBox = 0, kindShadow = 1, kindImage = 2, kindGlyph = 3 };
  struct Quad {
    Rect device;  // where, in device pixels
    Rect uv{0, 0, 1, 1};
    Colour colour;
    Colour border;
    Point centre;
    float shape[4] = {0, 0, 0, 0};
    Kind kind = kindBox;
    float sigma = 0;
  };

  // A run of vertices drawn with one texture.
  struct Batch {
    unsigned texture = 0;
    std::size_t first = 0;
    std::size_t count = 0;
    bool operator==(const Batch&) const = default;
  };

  void push(const Quad& quad);
  void useTexture(unsigned id);
  // Draws what was asked since the last draw, after `beforeDrawing_` if it has not run yet.
  void flush();
  void uploadAtlas();
  void notePainted(Rect rect);
  Rect toDevice(const Rect& r) const {
    const Point t = translation_.back();
    return {(r.x + t.x) * scale_, (r.y + t.y) * scale_, r.width * scale_, r.height * scale_};
  }
  Colour faded(Colour c) const { return c.withAlpha(static_cast<float>(c.a * opacity_.back())); }

  const TextShaper& shaper_;
  GlyphAtlas atlas_;
  unsigned program_ = 0;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned atlasTexture_ = 0;
  int viewportLocation_ = -1;
  unsigned texture_ = 0;  // what the next shapes sample
  std::uint64_t atlasUploads_ = 0;
  std::vector<Vertex> vertices_;  // since begin()
  std::vector<Batch> batches_;
  std::size_t batchesDrawn_ = 0;
  bool drawnEarly_ = false;  // some of this frame is drawn already
  std::function<void()> beforeDrawing_;
  std::vector<Rect> clips_;
  std::vector<double> opacity_;
  std::vector<Point> translation_;
  std::vector<Rect> painted_;
  Size logical_;
  double scale_ = 1;
};

class Painter::Drawing {
  friend class Painter;
  std::vector<Vertex> vertices;
  std::vector<Batch> batches;
  Size logical;
  double scale = 1;
  std::uint64_t textureChanges = 0;
  std::uint64_t atlasUploads = 0;
};

}  // namespace nook::ui
