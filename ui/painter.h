// The interface's 2D drawing layer. Calls between begin() and end() append to one draw list
// (boxes, shadows, images, text; draw_list.h) that end() hands to its owner's submit function,
// in order, so later calls paint over earlier ones; render/'s interface pass draws it. A frame
// that is not ended hands nothing over: what it asked for can first be compared with an earlier
// frame's drawing, which the screen may still show.
//
// Every position and size is in logical pixels; begin() takes the device-pixel scale and the
// painter converts. Colours are straight alpha; blending is premultiplied when drawn.
// Clipping rectangles, opacity and translation nest with push/pop; a pop without its push is a
// programming error and stops the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/draw_list.h"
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

// Takes one part of a frame to draw, at once: the lists' spans and the atlas are only good
// during the call.
using DrawSubmit = std::function<void(const DrawList&)>;

class Painter {
 public:
  Painter(const TextShaper& shaper, DrawSubmit submit);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // `beforeDrawing` runs once, right before the frame is first handed over: at end(), or earlier
  // when part of the frame must be drawn early. A frame that is not ended does not run it.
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
  struct Quad {
    Rect device;  // where, in device pixels
    Rect uv{0, 0, 1, 1};
    Colour colour;
    Colour border;
    Point centre;
    float shape[4] = {0, 0, 0, 0};
    DrawKind kind = DrawKind::box;
    float sigma = 0;
  };

  void push(const Quad& quad);
  // What the next shapes sample: a texture's pixels, or the glyph atlas (null).
  void useTexture(const Texture* texture);
  // Hands over what was asked since the last hand-over, after `beforeDrawing_` if it has not
  // run yet.
  void flush();
  void runBeforeDrawing();
  DrawList list() const;
  void notePainted(Rect rect);
  Rect toDevice(const Rect& r) const {
    const Point t = translation_.back();
    return {(r.x + t.x) * scale_, (r.y + t.y) * scale_, r.width * scale_, r.height * scale_};
  }
  Colour faded(Colour c) const { return c.withAlpha(static_cast<float>(c.a * opacity_.back())); }

  const TextShaper& shaper_;
  DrawSubmit submit_;
  GlyphAtlas atlas_;
  std::shared_ptr<const TexturePixels> texture_;  // what the next shapes sample; null: the atlas
  std::uint64_t textureVersion_ = 0;
  std::vector<DrawVertex> vertices_;  // since begin()
  std::vector<DrawBatch> batches_;
  std::size_t batchesDrawn_ = 0;
  bool drawnEarly_ = false;  // some of this frame is drawn already
  std::function<void()> beforeDrawing_;
  std::vector<Rect> clips_;
  std::vector<double> opacity_;
  std::vector<Point> translation_;
  std::vector<Rect> painted_;
  Size logical_;
  double scale_ = 1;
  int width_ = 0;  // device pixels
  int height_ = 0;
};

class Painter::Drawing {
  friend class Painter;
  std::vector<DrawVertex> vertices;
  std::vector<DrawBatch> batches;
  Size logical;
  double scale = 1;
  std::uint64_t atlasVersion = 0;
};

}  // namespace nook::ui
