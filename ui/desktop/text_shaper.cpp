#include "ui/text_shaper.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <hb-ot.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include "ui/fonts/fallback_font.h"
#include "ui/line_fill.h"

namespace nook::ui {

namespace {

struct FaceFile {
  std::string path;
  int index = 0;
  std::string_view bytes;  // the font's bytes in memory instead of a file, when not empty
  bool embolden = false;   // drawn thicker, for a weight the file lacks
  // Two files with the same key are one face: it is loaded once.
  std::tuple<std::string, int, bool> key() const { return {path, index, embolden}; }
};

FcPattern* sansSerifPattern(FcConfig* config, FontWeight weight, FcCharSet* characters) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(static_cast<int>(weight)));
  if (characters)
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
  else
    // The main face is the Latin one whatever the desktop's language (fontconfig would give a
    // Japanese desktop a face with fixed-width Latin letters): digits, labels and line heights
    // look the same everywhere, and other scripts come from the fallbacks.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("en"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

FaceFile fileOf(FcPattern* font) {
  FaceFile found;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) found.path = reinterpret_cast<char*>(file);
  FcPatternGetInteger(font, FC_INDEX, 0, &found.index);
  return found;
}

FaceFile builtInFace() { return {"(built in)", 0, fallbackFont()}; }

FaceFile findSansSerif(FontWeight weight) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) throw std::runtime_error("fontconfig could not load its configuration");
  FcPattern* pattern = sansSerifPattern(config, weight, nullptr);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FaceFile found;
  if (match != nullptr) {
    found = fileOf(match);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (found.path.empty()) throw std::runtime_error("no sans-serif font is installed");
  return found;
}

// The installed face nearest to sans-serif in `weight` that has `character`, by fontconfig's
// fallback order; none when no font has it.
std::optional<FaceFile> findFallback(FcConfig* config, FontWeight weight, char32_t character) {
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, character);
  FcPattern* pattern = sansSerifPattern(config, weight, wanted);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  std::optional<FaceFile> found;
  for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
        !FcCharSetHasChar(has, character))
      continue;
    found = fileOf(sorted->fonts[i]);
    int fontWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(sorted->fonts[i], FC_WEIGHT, 0, &fontWeight);
    found->embolden = weight == FontWeight::semibold && fontWeight < FC_WEIGHT_MEDIUM;
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcPatternDestroy(pattern);
  FcCharSetDestroy(wanted);
  if (found && found->path.empty()) found.reset();
  return found;
}

}  // namespace

struct TextShaper::Face {
  std::string path;
  bool embolden = false;
  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  hb_font_t* font = nullptr;
  double unitsPerEm = 1000;
  double ascender = 0;   // design units
  double descender = 0;  // design units, positive below the baseline
  double lineGap = 0;

  explicit Face(const FaceFile& file) : path(file.path), embolden(file.embolden) {
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType could not start");
    const bool inMemory = !file.bytes.empty();
    const FT_Error opened = inMemory ? FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file.bytes.data()),
                                                          static_cast<FT_Long>(file.bytes.size()), file.index, &ftFace)
                                     : FT_New_Face(library, file.path.c_str(), file.index, &ftFace);
    if (opened != 0) {
      FT_Done_FreeType(library);
      throw std::runtime_error("could not open the font " + file.path);
    }
    hb_blob_t* blob = inMemory ? hb_blob_create(file.bytes.data(), static_cast<unsigned>(file.bytes.size()),
                                                HB_MEMORY_MODE_READONLY, nullptr, nullptr)
                               : hb_blob_create_from_file(file.path.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(file.index));
    hb_blob_destroy(blob);
    unitsPerEm = hb_face_get_upem(face);
    font = hb_font_create(face);
    hb_face_destroy(face);
    const int upem = static_cast<int>(unitsPerEm);
    hb_font_set_scale(font, upem, upem);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font, &extents);
    ascender = extents.ascender;
    descender = -extents.descender;
    lineGap = extents.line_gap;
  }
  ~Face() {
    hb_font_destroy(font);
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
  }

  bool has(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font, character, &glyph) != 0;
  }
};

// What the fallback search keeps between calls: fontconfig's configuration (loaded on the first
// character the main faces lack), the face chosen per main face and character, the loaded
// fallback faces by file, and the line breaker.
struct TextShaper::Fallbacks {
  FcConfig* config = nullptr;
  std::map<std::pair<int, char32_t>, int> chosen;
  std::map<std::tuple<std::string, int, bool>, int> loaded;  // by FaceFile::key()
  std::unique_ptr<icu::BreakIterator> lines;
  ~Fallbacks() {
    if (config) FcConfigDestroy(config);
  }
};

TextShaper::TextShaper() : fallbacks_(std::make_unique<Fallbacks>()) {
  for (FontWeight weight : {FontWeight::regular, FontWeight::semibold}) {
    // Without any usable system font the interface still speaks, in the built-in face.
    std::unique_ptr<Face> face;
    try {
      face = std::make_unique<Face>(findSansSerif(weight));
    } catch (const std::runtime_error&) {
      face = std::make_unique<Face>(builtInFace());
    }
    faces_.push_back(std::move(face));
  }
}

TextShaper::~TextShaper() = default;

int TextShaper::faceFor(FontWeight weight) const { return weight == FontWeight::semibold ? 1 : 0; }

int TextShaper::fallbackFor(int mainFace, char32_t character) const {
  Fallbacks& f = *fallbacks_;
  const auto key = std::make_pair(mainFace, character);
  if (auto it = f.chosen.find(key); it != f.chosen.end()) return it->second;
  int face = mainFace;
  if (!f.config) f.config = FcInitLoadConfigAndFonts();
  const FontWeight weight = mainFace == faceFor(FontWeight::semibold) ? FontWeight::semibold : FontWeight::regular;
  if (f.config) {
    if (const std::optional<FaceFile> file = findFallback(f.config, weight, character)) {
      if (auto it = f.loaded.find(file->key()); it != f.loaded.end()) {
        face = it->second;
      } else {
        try {
          faces_.push_back(std::make_unique<Face>(*file));
          face = static_cast<int>(faces_.size()) - 1;
          f.loaded.emplace(file->key(), face);
        } catch (const std::runtime_error&) {
          // An unreadable font file: the character shows as the main face's missing glyph.
        }
      }
    }
  }
  f.chosen.emplace(key, face);
  return face;
}

void TextShaper::shapeRun(std::string_view utf8, std::size_t start, std::size_t end, int faceIndex,
                          const TextStyle& style, ShapedText& out, double& pen) const {
  const Face& face = *faces_[faceIndex];
  const double scale = style.size / face.unitsPerEm;
  hb_buffer_t* buffer = hb_buffer_create();
  // The whole text goes in as context, so shaping at the run's edges sees its neighbours.
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), static_cast<unsigned>(start),
                     static_cast<int>(end - start));
  hb_buffer_guess_segment_properties(buffer);
  hb_feature_t tabular{};
  hb_feature_from_string("tnum", -1, &tabular);
  hb_shape(face.font, buffer, style.tabular ? &tabular : nullptr, style.tabular ? 1 : 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  // Advances add up in design units within the run and are scaled once, as for a single face.
  double runPen = 0;
  for (unsigned i = 0; i < count; ++i) {
    out.glyphs.push_back({faceIndex, infos[i].codepoint, pen + (runPen + positions[i].x_offset) * scale,
                          -positions[i].y_offset * scale});
    runPen += positions[i].x_advance;
  }
  pen += runPen * scale;
  hb_buffer_destroy(buffer);
}

ShapedText TextShaper::shape(std::string_view utf8, const TextStyle& style) const {
  const int main = faceFor(style.weight);
  const Face& face = *faces_[main];
  const double scale = style.size / face.unitsPerEm;
  ShapedText out;
  out.size = style.size;
  out.ascent = face.ascender * scale;
  out.descent = face.descender * scale;
  out.lineHeight = (face.ascender + face.descender + face.lineGap) * scale;

  // Runs of characters by the face that draws them: the main face wherever it has the
  // character (digits, spaces and brackets among Japanese text too), else a fallback. Text the
  // main face fully covers is one run.
  std::vector<std::pair<std::size_t, int>> runs;  // start byte, face
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = static_cast<int32_t>(utf8.size());
  int32_t at = 0;
  while (at < length) {
    const int32_t start = at;
    UChar32 character = 0;
    U8_NEXT(bytes, at, length, character);
    int drawing = main;
    if (character >= 0 && !faces_[main]->has(character)) drawing = fallbackFor(main, static_cast<char32_t>(character));
    if (runs.empty() || runs.back().second != drawing) runs.emplace_back(start, drawing);
  }
  if (runs.empty()) runs.emplace_back(0, main);

  double pen = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::size_t end = i + 1 < runs.size() ? runs[i + 1].first : utf8.size();
    shapeRun(utf8, runs[i].first, end, runs[i].second, style, out, pen);
  }
  out.width = pen;
  return out;
}

double TextShaper::lineHeight(const TextStyle& style) const {
  const Face& face = *faces_[faceFor(style.weight)];
  return (face.ascender + face.descender + face.lineGap) * style.size / face.unitsPerEm;
}

std::vector<std::string> TextShaper::wrap(std::string_view utf8, const TextStyle& style, double maxWidth) const {
  std::vector<LinePiece> pieces;
  UErrorCode status = U_ZERO_ERROR;
  if (!fallbacks_->lines)
    fallbacks_->lines.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
  UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
  if (U_SUCCESS(status) && fallbacks_->lines) {
    icu::BreakIterator& breaks = *fallbacks_->lines;
    breaks.setText(text, status);
    for (int32_t start = breaks.first(), end = breaks.next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks.next()) {
      std::string_view piece = utf8.substr(start, end - start);
      const std::size_t first = piece.find_first_not_of(' ');
      const std::size_t last = piece.find_last_not_of(' ');
      const bool spaced = last == std::string_view::npos || last + 1 < piece.size();
      piece = first == std::string_view::npos ? std::string_view() : piece.substr(first, last - first + 1);
      pieces.push_back({piece, spaced});
    }
  } else {
    pieces.push_back({utf8, false});
  }
  utext_close(text);
  return fillLines(pieces, maxWidth, [&](std::string_view line) { return measure(line, style); });
}

FT_Face TextShaper::freetypeFace(int face) const { return faces_.at(face)->ftFace; }

const std::string& TextShaper::fontFile(int face) const { return faces_.at(face)->path; }
bool TextShaper::emboldened(int face) const { return faces_.at(face)->embolden; }

}  // namespace nook::ui
