// Text without GL: finds the system's sans-serif face through fontconfig (or, when there is
// none, takes the face built into the executable), shapes UTF-8 with
// HarfBuzz and measures it. Shaping runs at the face's own design units and is scaled to the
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
  unsigned glyph = 0;
  double x = 0;
  double y = 0;
};

struct ShapedText {
  int face = 0;  // which face of the library shaped it (regular or semibold)
  double size = 0;
  std::vector<ShapedGlyph> glyphs;
  double width = 0;       // sum of advances
  double ascent = 0;      // above the baseline, positive
  double descent = 0;     // below the baseline, positive
  double lineHeight = 0;  // the face's natural line: ascent + descent + line gap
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

  // Greedy word wrap at spaces: lines no wider than maxWidth unless a single word is wider.
  std::vector<std::string> wrap(std::string_view utf8, const TextStyle& style, double maxWidth) const;

  // For the glyph atlas.
  FT_Face freetypeFace(int face) const;
  // The face's file, or "(built in)".
  const std::string& fontFile(int face) const;

 private:
  struct Face;
  std::vector<std::unique_ptr<Face>> faces_;
  int faceFor(FontWeight weight) const;
};

}  // namespace nook::ui
