/*
 * Turns box, shadow, image and text calls into six vertices per quad, grouped into batches by the
 * texture each samples, and hands the batches to the submit function whenever it flushes. begin()
 * resets the per-frame state: the clip, opacity and translation stacks each get one base entry,
 * and the vertices, batches and painted rectangles are emptied. end() flushes the rest and runs
 * the before-drawing hook once. A clear or a full glyph atlas hands part of the frame over early
 * and sets drawnEarly_, after which drawing() answers none and repeats() answers false.
 */
#include "ui/painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

#include "core/assert.h"

namespace nook::ui {

namespace {

void setColour(float* out, Colour c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

Painter::Painter(const TextShaper& shaper, DrawSubmit submit)
    : shaper_(shaper), submit_(std::move(submit)), atlas_(shaper) {}

Painter::~Painter() = default;

// Device size rounds logical times scale, e.g. 1280 x 720 at 1.5 gives 1920 x 1080. The base clip
// is that whole target, and each stack keeps its base entry so a matched pop never empties it.
void Painter::begin(Size logical, double deviceScale, std::function<void()> beforeDrawing) {
  logical_ = logical;
  scale_ = deviceScale;
  width_ = static_cast<int>(std::round(logical.width * deviceScale));
  height_ = static_cast<int>(std::round(logical.height * deviceScale));
  clips_.assign(1, Rect{0, 0, static_cast<double>(width_), static_cast<double>(height_)});
  opacity_.assign(1, 1.0);
  translation_.assign(1, Point{0, 0});
  vertices_.clear();
  batches_.clear();
  batchesDrawn_ = 0;
  drawnEarly_ = false;
  beforeDrawing_ = std::move(beforeDrawing);
  painted_.clear();
  // Starts the frame sampling the glyph atlas, with version 0.
  useTexture(nullptr);
}

void Painter::end() {
  flush();
  // Also when there is nothing to draw: what the frame draws may be nothing at all.
  runBeforeDrawing();
}

void Painter::runBeforeDrawing() {
  // The hook is taken out before it is called, so it runs at most once per begin() even though
  // clear, flush and end all reach here.
  if (beforeDrawing_) std::exchange(beforeDrawing_, {})();
}

// Every hand-over carries all vertices since begin(); the batches it is given pick their ranges
// out of them.
DrawList Painter::list() const {
  DrawList list;
  list.width = width_;
  list.height = height_;
  list.vertices = vertices_;
  list.atlas = &atlas_;
  return list;
}

std::optional<Painter::Drawing> Painter::drawing() const {
  if (drawnEarly_) return std::nullopt;
  Drawing drawing;
  drawing.vertices = vertices_;
  drawing.batches = batches_;
  drawing.logical = logical_;
  drawing.scale = scale_;
  drawing.atlasVersion = atlas_.version();
  return drawing;
}

// Vertices are compared byte for byte, so any change in position, colour, clip or mode counts as a
// different frame.
bool Painter::repeats(const std::optional<Drawing>& earlier) const {
  // A glyph added to the atlas since is new to any earlier frame; a batch names the version of
  // the picture it samples.
  if (!earlier || drawnEarly_) return false;
  const Drawing& e = *earlier;
  return e.atlasVersion == atlas_.version() && e.logical.width == logical_.width &&
         e.logical.height == logical_.height && e.scale == scale_ && e.batches == batches_ &&
         e.vertices.size() == vertices_.size() &&
         (vertices_.empty() ||
          std::memcmp(e.vertices.data(), vertices_.data(), vertices_.size() * sizeof(DrawVertex)) == 0);
}

// Shapes asked for before the clear are flushed first so they reach the submit function ahead of
// it. The clearing list carries only the colour and no batches, and the whole target counts as
// painted.
void Painter::clear(Colour colour) {
  drawnEarly_ = true;
  flush();
  runBeforeDrawing();
  DrawList clearing = list();
  clearing.clear = colour;
  submit_(clearing);
  notePainted(clips_.front());
}

// Worked example: {0,0,10,10} and {15,0,10,10} are 5 px apart; 15 - 8 = 7 < 10, so they join as
// {0,0,25,10}. The scan restarts from 0 because the grown rectangle may now reach one already
// passed.
void Painter::notePainted(Rect rect) {
  // Shapes closer than this are taken as one rectangle: a few pixels more to show again costs
  // less than a rectangle more.
  constexpr double join = 8;
  for (std::size_t i = 0; i < painted_.size();) {
    const Rect& other = painted_[i];
    if (rect.x - join < other.right() && other.x - join < rect.right() && rect.y - join < other.bottom() &&
        other.y - join < rect.bottom()) {
      const double x = std::min(rect.x, other.x);
      const double y = std::min(rect.y, other.y);
      rect = Rect{x, y, std::max(rect.right(), other.right()) - x, std::max(rect.bottom(), other.bottom()) - y};
      painted_.erase(painted_.begin() + std::ptrdiff_t(i));
      i = 0;
    } else {
      ++i;
    }
  }
  painted_.push_back(rect);
}

// Quads wholly clipped away, or with both fill and border fully transparent, add nothing and are
// not noted as painted. Only the visible part is noted, while the vertices keep the full quad and
// carry the clip for the shader.
void Painter::push(const Quad& quad) {
  const Rect& clip = clips_.back();
  const Rect visible = intersect(quad.device, clip);
  if (visible.empty() || (quad.colour.a <= 0 && quad.border.a <= 0)) return;
  notePainted(visible);
  const double xs[2] = {quad.device.x, quad.device.right()};
  const double ys[2] = {quad.device.y, quad.device.bottom()};
  const double us[2] = {quad.uv.x, quad.uv.right()};
  const double vs[2] = {quad.uv.y, quad.uv.bottom()};
  const int corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  for (const auto& corner : corners) {
    DrawVertex v{};
    v.position[0] = static_cast<float>(xs[corner[0]]);
    v.position[1] = static_cast<float>(ys[corner[1]]);
    v.uv[0] = static_cast<float>(us[corner[0]]);
    v.uv[1] = static_cast<float>(vs[corner[1]]);
    setColour(v.colour, quad.colour);
    setColour(v.border, quad.border);
    // Corner position relative to the shape's centre, which the box and shadow shapes are measured
    // from.
    v.local[0] = static_cast<float>(xs[corner[0]] - quad.centre.x);
    v.local[1] = static_cast<float>(ys[corner[1]] - quad.centre.y);
    for (int i = 0; i < 4; ++i) v.shape[i] = quad.shape[i];
    v.clip[0] = static_cast<float>(clip.x);
    v.clip[1] = static_cast<float>(clip.y);
    v.clip[2] = static_cast<float>(clip.right());
    v.clip[3] = static_cast<float>(clip.bottom());
    v.mode[0] = static_cast<float>(quad.kind);
    v.mode[1] = quad.sigma;
    vertices_.push_back(v);
  }
  // A new batch starts when every batch so far has been flushed, so a handed-over batch is never
  // extended, or when the texture or its version differs from the open batch's.
  if (batches_.size() == batchesDrawn_ || batches_.back().pixels != texture_ ||
      batches_.back().version != textureVersion_)
    batches_.push_back(DrawBatch{texture_, textureVersion_, vertices_.size() - std::size(corners), 0});
  batches_.back().count += std::size(corners);
}

// The version is read now so a batch remembers which state of the pixels it samples; repeats()
// then sees a texture changed since.
void Painter::useTexture(const Texture* texture) {
  texture_ = texture ? texture->pixels() : nullptr;
  textureVersion_ = texture_ ? texture_->version : 0;
}

// Does nothing when no batch was added since the last hand-over.
void Painter::flush() {
  if (batchesDrawn_ == batches_.size()) return;
  runBeforeDrawing();
  DrawList drawing = list();
  drawing.batches = std::span<const DrawBatch>(batches_).subspan(batchesDrawn_);
  batchesDrawn_ = batches_.size();
  submit_(drawing);
}

// The shape holds half-width, half-height, corner radius and border width, all in device pixels.
void Painter::box(const Rect& rect, const BoxStyle& style) {
  const Rect device = toDevice(rect);
  Quad quad;
  // One extra device pixel all round holds the anti-aliased edge.
  quad.device = device.outset(1);
  quad.centre = device.centre();
  quad.colour = faded(style.fill);
  quad.border = faded(style.borderWidth > 0 ? style.border : Colour::hex(0, 0));
  quad.shape[0] = static_cast<float>(device.width / 2);
  quad.shape[1] = static_cast<float>(device.height / 2);
  quad.shape[2] = static_cast<float>(clampedRadius(rect, style.radius) * scale_);
  quad.shape[3] = static_cast<float>(style.borderWidth * scale_);
  quad.kind = DrawKind::box;
  push(quad);
}

// The quad covers the blurred spread from shadowBounds, while the shape measured from its centre
// is the offset box itself.
void Painter::shadow(const Rect& rect, double radius, const Shadow& shadow) {
  const Rect box = toDevice(rect.translated(shadow.offsetX, shadow.offsetY));
  Quad quad;
  quad.device = toDevice(shadowBounds(rect, shadow)).outset(1);
  quad.centre = box.centre();
  quad.colour = faded(shadow.colour);
  quad.shape[0] = static_cast<float>(box.width / 2);
  quad.shape[1] = static_cast<float>(box.height / 2);
  quad.shape[2] = static_cast<float>(clampedRadius(rect, radius) * scale_);
  quad.kind = DrawKind::shadow;
  // A sharp shadow still gets half a pixel of softening so its edge is anti-aliased.
  quad.sigma = static_cast<float>(std::max(0.5, shadow.blur * scale_ / 2));
  push(quad);
}

void Painter::image(const Texture& texture, const Rect& dest, Colour tint) {
  useTexture(&texture);
  Quad quad;
  quad.device = toDevice(dest);
  quad.colour = faded(tint);
  quad.kind = DrawKind::image;
  push(quad);
}

void Painter::tiled(const Texture& texture, const Rect& dest, Size tile) {
  useTexture(&texture);
  Quad quad;
  quad.device = toDevice(dest);
  // UVs past 1 repeat the texture: a 64 px wide dest with 8 px tiles runs u from 0 to 8, eight
  // copies.
  quad.uv = {0, 0, dest.width / tile.width, dest.height / tile.height};
  quad.colour = faded(Colour::hex(0xffffff));
  quad.kind = DrawKind::image;
  push(quad);
}

void Painter::text(const ShapedText& text, Point baseline, Colour colour) {
  useTexture(nullptr);
  const double deviceSize = text.size * scale_;
  const Point t = translation_.back();
  // The pen is rounded to whole device pixels, as are the glyph offsets, so glyph bitmaps land on
  // the pixel grid. The translation is applied here because glyph quads skip toDevice.
  const double penX = std::round((baseline.x + t.x) * scale_);
  const double penY = std::round((baseline.y + t.y) * scale_);
  for (const ShapedGlyph& g : text.glyphs) {
    std::optional<GlyphSlot> slot = atlas_.glyph(g.face, g.glyph, deviceSize);
    // After the atlas is cleared the glyph is tried once more; if it still has no slot, or has
    // zero width (a space), it is skipped.
    if (!slot && atlas_.full()) {
      // Draw what uses the old atlas, then start a new one for the rest of the frame.
      drawnEarly_ = true;
      flush();
      atlas_.clear();
      slot = atlas_.glyph(g.face, g.glyph, deviceSize);
    }
    if (!slot || slot->width == 0) continue;
    Quad quad;
    const double x = penX + std::round(g.x * scale_) + slot->left;
    const double y = penY + std::round(g.y * scale_) - slot->top;
    quad.device = {x, y, static_cast<double>(slot->width), static_cast<double>(slot->height)};
    constexpr double side = GlyphAtlas::side;
    quad.uv = {slot->x / side, slot->y / side, slot->width / side, slot->height / side};
    quad.colour = faded(colour);
    quad.kind = DrawKind::glyph;
    push(quad);
  }
}

Size Painter::textLine(std::string_view utf8, const TextStyle& style, Point topLeft, Colour colour) {
  const ShapedText shaped = shaper_.shape(utf8, style);
  // The line box puts the glyphs' ascent and descent in the middle of the line height.
  const double halfLeading = (shaped.lineHeight - shaped.ascent - shaped.descent) / 2;
  text(shaped, {topLeft.x, topLeft.y + halfLeading + shaped.ascent}, colour);
  return {shaped.width, shaped.lineHeight};
}

// Each clip is intersected with the current one, so nested clips can only shrink.
void Painter::pushClip(const Rect& rect) { clips_.push_back(intersect(clips_.back(), toDevice(rect))); }

void Painter::popClip() {
  NOOK_ASSERT(clips_.size() > 1, "popClip without its pushClip");
  clips_.pop_back();
}

// Opacities multiply: 0.5 inside 0.5 draws at 0.25; values are clamped to 0..1 first.
void Painter::pushOpacity(double opacity) { opacity_.push_back(opacity_.back() * std::clamp(opacity, 0.0, 1.0)); }

void Painter::popOpacity() {
  NOOK_ASSERT(opacity_.size() > 1, "popOpacity without its pushOpacity");
  opacity_.pop_back();
}

// Translations add up, so inner offsets are relative to the enclosing one.
void Painter::pushTranslation(double dx, double dy) {
  const Point t = translation_.back();
  translation_.push_back({t.x + dx, t.y + dy});
}

void Painter::popTranslation() {
  NOOK_ASSERT(translation_.size() > 1, "popTranslation without its pushTranslation");
  translation_.pop_back();
}

}  // namespace nook::ui
