// Text without GL: finds the system's sans-serif face through fontconfig (or, when there is
// none, takes the face built into the executable), shapes UTF-8 with HarfBuzz and measures it.
// Characters the face lacks (Japanese in a Latin face) are shaped with the face fontconfig offers
// for them, loaded on first need. Shaping runs at the face's own design units and is scaled to the
// requested size, so a measurement in logical pixels does not depend on the screen's density.
// The glyph atlas (glyph_atlas.h) rasterises the shaped glyphs for the painter.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"

typedef struct FT_FaceRec_* FT_Face;

namespace nook::ui {

enum class FontWeight { regular = 400, semibold = 600 };

struct TextStyle {
  double size = 16;  // logical pixels
  FontWeight weight = FontWeight::regular;
  bool tabular = false;  // tabular digits (the "tnum" feature): every digit equally wide
};

// One placed glyph; x and y are logical pixels from the run's pen start on the baseline (y down).
struct ShapedGlyph {
  int face = 0;  // which face of the shaper drew it
  unsigned glyph = 0;
  double x = 0;
  double y = 0;
};

struct ShapedText {
  double size = 0;
  std::vector<ShapedGlyph> glyphs;
  double width = 0;       // sum of advances
  double ascent = 0;      // above the baseline, positive
  double descent = 0;     // below the baseline, positive
  double lineHeight = 0;  // the main face's natural line: ascent + descent + line gap
};

class TextShaper {
 public:
  // Falls back to the built-in face for a weight that fontconfig cannot find or open.
  TextShaper();
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  ShapedText shape(std::string_view utf8, const TextStyle& style) const;
  double measure(std::string_view utf8, const TextStyle& style) const { return shape(utf8, style).width; }
  double lineHeight(const TextStyle& style) const;

  // Greedy wrap at the line breaks of the text's script (at spaces, between Japanese
  // characters, never before closing punctuation): lines no wider than maxWidth unless a single
  // unbreakable piece is wider. Runs of spaces shrink to one.
  std::vector<std::string> wrap(std::string_view utf8, const TextStyle& style, double maxWidth) const;

  // For the glyph atlas.
  FT_Face freetypeFace(int face) const;
  // The face's file, or "(built in)".
  const std::string& fontFile(int face) const;
  // Whether the face's outlines are to be thickened: a fallback without a semibold cut drawing
  // semibold text.
  bool emboldened(int face) const;

 private:
  struct Face;
  struct Fallbacks;
  // The regular and semibold faces first, then the fallbacks as they are loaded; a face keeps
  // its index for the shaper's life, so shaped text stays valid.
  mutable std::vector<std::unique_ptr<Face>> faces_;
  std::unique_ptr<Fallbacks> fallbacks_;
  int faceFor(FontWeight weight) const;
  // The face to draw a character the main face lacks; the main face when none has it.
  int fallbackFor(int mainFace, char32_t character) const;
  void shapeRun(std::string_view utf8, std::size_t start, std::size_t end, int face, const TextStyle& style,
                ShapedText& out, double& pen) const;
};

}  // namespace nook::ui
