#include "ui/painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include <epoxy/gl.h>

namespace nook::ui {

namespace {

constexpr const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aBorder;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aClip;
layout(location = 7) in vec2 aMode;
uniform vec2 uViewport;
out vec2 vPosition;
out vec2 vUv;
out vec4 vColour;
out vec4 vBorder;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec4 vClip;
flat out vec2 vMode;
void main() {
  vPosition = aPosition;
  vUv = aUv;
  vColour = aColour;
  vBorder = aBorder;
  vLocal = aLocal;
  vShape = aShape;
  vClip = aClip;
  vMode = aMode;
  gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// Boxes and shadows are evaluated on the rounded rectangle's signed distance (see
// rounded_rect.h for the same maths on the CPU); coverage gives one device pixel of anti-aliasing.
constexpr const char* fragmentSource = R"(#version 330 core
in vec2 vPosition;
in vec2 vUv;
in vec4 vColour;
in vec4 vBorder;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec4 vClip;
flat in vec2 vMode;
uniform sampler2D uTexture;
out vec4 outColour;

float roundedDistance(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Abramowitz and Stegun 7.1.26, good to 1.5e-7.
float erfApprox(float x) {
  float a = abs(x);
  float t = 1.0 / (1.0 + 0.3275911 * a);
  float y = 1.0 - (((((1.061405429 * t - 1.453152027) * t) + 1.421413741) * t - 0.284496736) * t + 0.254829592) * t * exp(-a * a);
  return sign(x) * y;
}

vec4 premultiplied(vec4 c) { return vec4(c.rgb * c.a, c.a); }

void main() {
  if (vPosition.x < vClip.x || vPosition.y < vClip.y || vPosition.x >= vClip.z || vPosition.y >= vClip.w) discard;
  int kind = int(vMode.x + 0.5);
  // A software rasteriser runs every branch for every pixel, so the distance and the texel that
  // two kinds share are each worked out once.
  float d = roundedDistance(vLocal, vShape.xy, vShape.z);
  vec4 texel = texture(uTexture, vUv);
  if (kind == 0) {
    vec4 colour = premultiplied(vColour);
    if (vShape.w > 0.0) {
      float inner = clamp(0.5 - (d + vShape.w), 0.0, 1.0);
      colour = mix(premultiplied(vBorder), colour, inner);
    }
    outColour = colour * clamp(0.5 - d, 0.0, 1.0);
  } else if (kind == 1) {
    float coverage = 0.5 - 0.5 * erfApprox(d / (vMode.y * 1.41421356));
    outColour = premultiplied(vColour) * coverage;
  } else if (kind == 2) {
    outColour = premultiplied(texel * vColour);
  } else {
    outColour = premultiplied(vColour) * texel.r;
  }
}
)";

unsigned compile(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("interface shader did not compile: ") + log);
  }
  return shader;
}

void setColour(float* out, Colour c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

Painter::Painter(const TextShaper& shaper) : shaper_(shaper), atlas_(shaper) {
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) throw std::runtime_error("interface shader did not link");
  viewportLocation_ = glGetUniformLocation(program_, "uViewport");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  struct Attribute {
    int size;
    std::size_t offset;
  };
  const Attribute attributes[] = {
      {2, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)},    {4, offsetof(Vertex, colour)},
      {4, offsetof(Vertex, border)},   {2, offsetof(Vertex, local)}, {4, offsetof(Vertex, shape)},
      {4, offsetof(Vertex, clip)},     {2, offsetof(Vertex, mode)},
  };
  for (GLuint i = 0; i < std::size(attributes); ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(attributes[i].offset));
  }

  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::side, GlyphAtlas::side, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
}

Painter::~Painter() {
  glDeleteTextures(1, &atlasTexture_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteProgram(program_);
}

void Painter::begin(Size logical, double deviceScale, std::function<void()> beforeDrawing) {
  logical_ = logical;
  scale_ = deviceScale;
  const double width = std::round(logical.width * deviceScale);
  const double height = std::round(logical.height * deviceScale);
  clips_.assign(1, Rect{0, 0, width, height});
  opacity_.assign(1, 1.0);
  translation_.assign(1, Point{0, 0});
  vertices_.clear();
  batches_.clear();
  batchesDrawn_ = 0;
  drawnEarly_ = false;
  beforeDrawing_ = std::move(beforeDrawing);
  painted_.clear();
  texture_ = 0;
  glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(viewportLocation_, static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glActiveTexture(GL_TEXTURE0);
}

void Painter::end() {
  flush();
  // Also when there is nothing to draw: what the frame draws may be nothing at all.
  if (beforeDrawing_) std::exchange(beforeDrawing_, {})();
}

std::optional<Painter::Drawing> Painter::drawing() const {
  if (drawnEarly_) return std::nullopt;
  Drawing drawing;
  drawing.vertices = vertices_;
  drawing.batches = batches_;
  drawing.logical = logical_;
  drawing.scale = scale_;
  drawing.textureChanges = Texture::changes();
  drawing.atlasUploads = atlasUploads_;
  return drawing;
}

bool Painter::repeats(const std::optional<Drawing>& earlier) const {
  // A glyph waiting for the atlas is new since any earlier frame.
  if (!earlier || drawnEarly_ || atlas_.dirty()) return false;
  const Drawing& e = *earlier;
  return e.atlasUploads == atlasUploads_ && e.textureChanges == Texture::changes() &&
         e.logical.width == logical_.width && e.logical.height == logical_.height && e.scale == scale_ &&
         e.batches == batches_ && e.vertices.size() == vertices_.size() &&
         (vertices_.empty() ||
          std::memcmp(e.vertices.data(), vertices_.data(), vertices_.size() * sizeof(Vertex)) == 0);
}

void Painter::clear(Colour colour) {
  drawnEarly_ = true;
  flush();
  if (beforeDrawing_) std::exchange(beforeDrawing_, {})();
  glClearColor(colour.r, colour.g, colour.b, colour.a);
  glClear(GL_COLOR_BUFFER_BIT);
  notePainted(clips_.front());
}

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
    Vertex v{};
    v.position[0] = static_cast<float>(xs[corner[0]]);
    v.position[1] = static_cast<float>(ys[corner[1]]);
    v.uv[0] = static_cast<float>(us[corner[0]]);
    v.uv[1] = static_cast<float>(vs[corner[1]]);
    setColour(v.colour, quad.colour);
    setColour(v.border, quad.border);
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
  if (batches_.size() == batchesDrawn_ || batches_.back().texture != texture_)
    batches_.push_back(Batch{texture_, vertices_.size() - std::size(corners), 0});
  batches_.back().count += std::size(corners);
}

void Painter::useTexture(unsigned id) { texture_ = id; }

void Painter::uploadAtlas() {
  if (!atlas_.dirty()) return;
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::side, GlyphAtlas::side, GL_RED, GL_UNSIGNED_BYTE,
                  atlas_.bitmap().data());
  atlas_.markClean();
  ++atlasUploads_;
}

void Painter::flush() {
  if (batchesDrawn_ == batches_.size()) return;
  if (beforeDrawing_) std::exchange(beforeDrawing_, {})();
  uploadAtlas();
  const std::size_t base = batches_[batchesDrawn_].first;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>((vertices_.size() - base) * sizeof(Vertex)),
               vertices_.data() + base, GL_STREAM_DRAW);
  for (; batchesDrawn_ < batches_.size(); ++batchesDrawn_) {
    const Batch& batch = batches_[batchesDrawn_];
    // Creating or updating a texture since begin() bound it behind the painter's back.
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first - base), static_cast<GLsizei>(batch.count));
  }
}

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
  quad.kind = kindBox;
  push(quad);
}

void Painter::shadow(const Rect& rect, double radius, const Shadow& shadow) {
  const Rect box = toDevice(rect.translated(shadow.offsetX, shadow.offsetY));
  Quad quad;
  quad.device = toDevice(shadowBounds(rect, shadow)).outset(1);
  quad.centre = box.centre();
  quad.colour = faded(shadow.colour);
  quad.shape[0] = static_cast<float>(box.width / 2);
  quad.shape[1] = static_cast<float>(box.height / 2);
  quad.shape[2] = static_cast<float>(clampedRadius(rect, radius) * scale_);
  quad.kind = kindShadow;
  // A sharp shadow still gets half a pixel of softening so its edge is anti-aliased.
  quad.sigma = static_cast<float>(std::max(0.5, shadow.blur * scale_ / 2));
  push(quad);
}

void Painter::image(const Texture& texture, const Rect& dest, Colour tint) {
  useTexture(texture.id());
  Quad quad;
  quad.device = toDevice(dest);
  quad.colour = faded(tint);
  quad.kind = kindImage;
  push(quad);
}

void Painter::tiled(const Texture& texture, const Rect& dest, Size tile) {
  useTexture(texture.id());
  Quad quad;
  quad.device = toDevice(dest);
  quad.uv = {0, 0, dest.width / tile.width, dest.height / tile.height};
  quad.colour = faded(Colour::hex(0xffffff));
  quad.kind = kindImage;
  push(quad);
}

void Painter::text(const ShapedText& text, Point baseline, Colour colour) {
  useTexture(atlasTexture_);
  const double deviceSize = text.size * scale_;
  const Point t = translation_.back();
  const double penX = std::round((baseline.x + t.x) * scale_);
  const double penY = std::round((baseline.y + t.y) * scale_);
  for (const ShapedGlyph& g : text.glyphs) {
    std::optional<GlyphSlot> slot = atlas_.glyph(text.face, g.glyph, deviceSize);
    if (!slot && atlas_.full()) {
      // Draw what uses the old atlas, then start a new one for the rest of the frame.
      drawnEarly_ = true;
      flush();
      atlas_.clear();
      slot = atlas_.glyph(text.face, g.glyph, deviceSize);
    }
    if (!slot || slot->width == 0) continue;
    Quad quad;
    const double x = penX + std::round(g.x * scale_) + slot->left;
    const double y = penY + std::round(g.y * scale_) - slot->top;
    quad.device = {x, y, static_cast<double>(slot->width), static_cast<double>(slot->height)};
    constexpr double side = GlyphAtlas::side;
    quad.uv = {slot->x / side, slot->y / side, slot->width / side, slot->height / side};
    quad.colour = faded(colour);
    quad.kind = kindGlyph;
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

void Painter::pushClip(const Rect& rect) { clips_.push_back(intersect(clips_.back(), toDevice(rect))); }

void Painter::popClip() {
  if (clips_.size() > 1) clips_.pop_back();
}

void Painter::pushOpacity(double opacity) { opacity_.push_back(opacity_.back() * std::clamp(opacity, 0.0, 1.0)); }

void Painter::popOpacity() {
  if (opacity_.size() > 1) opacity_.pop_back();
}

void Painter::pushTranslation(double dx, double dy) {
  const Point t = translation_.back();
  translation_.push_back({t.x + dx, t.y + dy});
}

void Painter::popTranslation() {
  if (translation_.size() > 1) translation_.pop_back();
}

}  // namespace nook::ui
