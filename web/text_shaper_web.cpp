// Text through the page's canvas: the browser's sans-serif face, measured with measureText.
// A glyph here is a Unicode code point (the canvas names no font glyphs); it ends where the
// text up to it ends, so the kerning with the letter before it is kept ("u" tucks under "T"). Tabular digits all take
// the width of "0". The browser picks a fallback face for characters its sans-serif face lacks, and draws semibold
// itself, so the page keeps two faces of its own: regular and semibold.
#include <cstdint>
#include <emscripten.h>
#include <string>
#include <vector>

#include "ui/text_shaper.h"

// clang-format off
// Fills `out` with the run's advance positions (one per code point, then the total width) and
// answers the number of code points written to `codes`, or -1 when `capacity` is too small.
EM_JS(int, js_shape_text, (const char* text, int weight, double size, int tabular, unsigned* codes, double* out,
                           int capacity), {
  const canvas = nookPage.textCanvas();
  const context = canvas.getContext("2d");
  context.font = nookPage.font(weight, size);
  const string = UTF8ToString(text);
  const points = Array.from(string);
  if (points.length + 3 > capacity) return -1;
  const digit = tabular ? context.measureText("0").width : 0;
  let x = 0;
  let prefix = "";
  for (let i = 0; i < points.length; ++i) {
    HEAPU32[(codes >> 2) + i] = points[i].codePointAt(0);
    prefix += points[i];
    const advance = (tabular && points[i] >= "0" && points[i] <= "9") ? digit : context.measureText(points[i]).width;
    const end = tabular ? x + advance : context.measureText(prefix).width;
    HEAPF64[(out >> 3) + i] = end - advance;
    x = end;
  }
  const metrics = context.measureText("Hg");
  HEAPF64[(out >> 3) + points.length] = x;
  HEAPF64[(out >> 3) + points.length + 1] = metrics.fontBoundingBoxAscent;
  HEAPF64[(out >> 3) + points.length + 2] = metrics.fontBoundingBoxDescent;
  return points.length;
});
// clang-format on

namespace nook::ui {

struct TextShaper::Face {
  FontWeight weight;
  std::string family;  // what the canvas is asked for
};

// The browser chooses fallback faces itself, character by character.
struct TextShaper::Fallbacks {};

TextShaper::TextShaper() : fallbacks_(std::make_unique<Fallbacks>()) {
  for (FontWeight weight : {FontWeight::regular, FontWeight::semibold})
    faces_.push_back(std::make_unique<Face>(Face{weight, "sans-serif"}));
}

TextShaper::~TextShaper() = default;

int TextShaper::faceFor(FontWeight weight) const { return weight == FontWeight::semibold ? 1 : 0; }

ShapedText TextShaper::shape(std::string_view utf8, const TextStyle& style) const {
  const int index = faceFor(style.weight);
  const std::string text(utf8);
  // A code point takes at least one byte, so the byte count bounds the code points.
  const int capacity = int(text.size()) + 3;
  std::vector<unsigned> codes(text.size() + 1);
  std::vector<double> positions(static_cast<std::size_t>(capacity));
  const int count = js_shape_text(text.c_str(), int(faces_[std::size_t(index)]->weight), style.size,
                                  style.tabular ? 1 : 0, codes.data(), positions.data(), capacity);
  ShapedText out;
  out.size = style.size;
  if (count < 0) return out;
  out.glyphs.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) out.glyphs.push_back({index, codes[std::size_t(i)], positions[std::size_t(i)], 0});
  out.width = positions[std::size_t(count)];
  out.ascent = positions[std::size_t(count) + 1];
  out.descent = positions[std::size_t(count) + 2];
  out.lineHeight = out.ascent + out.descent;
  return out;
}

double TextShaper::lineHeight(const TextStyle& style) const { return shape("Hg", style).lineHeight; }

const std::string& TextShaper::fontFile(int face) const { return faces_.at(std::size_t(face))->family; }

// The browser's own semibold (real or synthesised) draws every semibold glyph.
bool TextShaper::emboldened(int) const { return false; }

}  // namespace nook::ui
