/*
 * Finds the system sans-serif font files for the regular and semibold weights through fontconfig,
 * and opens each one twice: in FreeType for the glyph atlas and in HarfBuzz for shaping. HarfBuzz
 * runs at the font's design units, and every result is then scaled by size divided by units per em
 * into logical pixels. faces_ holds regular at index 0 and semibold at index 1, the indices that
 * faceFor returns and that shaped text records.
 */
#include "ui/text_shaper.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <stdexcept>

#include <hb-ot.h>

namespace nook::ui {

namespace {

struct FaceFile {
  std::string path;
  int index = 0;
};

// Throws when fontconfig has no configuration or no matched file path; a missing font is never
// turned into an empty result.
FaceFile findSansSerif(FontWeight weight) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) throw std::runtime_error("fontconfig could not load its configuration");
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  // Converts the enum's OpenType weight (400 or 600) to fontconfig's weight scale.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(static_cast<int>(weight)));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FaceFile found;
  if (match != nullptr) {
    FcChar8* file = nullptr;
    // The string belongs to the match, so it is copied into found.path before the match is
    // destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.path = reinterpret_cast<char*>(file);
    // The index picks a face inside a collection file; it stays 0 when the match has none.
    FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (found.path.empty()) throw std::runtime_error("no sans-serif font is installed");
  return found;
}

}  // namespace

struct TextShaper::Face {
  FontWeight weight;
  std::string path;
  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  hb_font_t* font = nullptr;
  double unitsPerEm = 1000;
  double ascender = 0;   // design units
  double descender = 0;  // design units, positive below the baseline
  double lineGap = 0;

  Face(FontWeight w, const FaceFile& file) : weight(w), path(file.path) {
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType could not start");
    // A throwing constructor runs no destructor, so the library is freed here by hand.
    if (FT_New_Face(library, file.path.c_str(), file.index, &ftFace) != 0) {
      FT_Done_FreeType(library);
      throw std::runtime_error("could not open the font " + file.path);
    }
    hb_blob_t* blob = hb_blob_create_from_file(file.path.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(file.index));
    // HarfBuzz objects are reference-counted: the face keeps the blob and the font keeps the face,
    // so dropping the local references here is fine.
    hb_blob_destroy(blob);
    unitsPerEm = hb_face_get_upem(face);
    font = hb_font_create(face);
    hb_face_destroy(face);
    const int upem = static_cast<int>(unitsPerEm);
    // A scale of upem makes every HarfBuzz metric and position come out in design units.
    hb_font_set_scale(font, upem, upem);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font, &extents);
    ascender = extents.ascender;
    // HarfBuzz reports the descender as negative; it is stored as a positive distance below the
    // baseline.
    descender = -extents.descender;
    lineGap = extents.line_gap;
  }
  ~Face() {
    hb_font_destroy(font);
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
  }
};

TextShaper::TextShaper() {
  // Push order sets the indices: regular at 0 and semibold at 1, matching faceFor.
  for (FontWeight weight : {FontWeight::regular, FontWeight::semibold}) {
    faces_.push_back(std::make_unique<Face>(weight, findSansSerif(weight)));
  }
}

TextShaper::~TextShaper() = default;

int TextShaper::faceFor(FontWeight weight) const { return weight == FontWeight::semibold ? 1 : 0; }

ShapedText TextShaper::shape(std::string_view utf8, const TextStyle& style) const {
  const int index = faceFor(style.weight);
  const Face& face = *faces_[index];
  // With upem 1000 and size 16, scale is 0.016, so an advance of 600 units becomes 9.6 px.
  const double scale = style.size / face.unitsPerEm;

  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
  // Lets HarfBuzz infer the script, direction and language from the text itself.
  hb_buffer_guess_segment_properties(buffer);
  hb_feature_t tabular{};
  hb_feature_from_string("tnum", -1, &tabular);
  // The "tnum" feature is passed only for tabular styles; otherwise shaping uses the font's
  // defaults.
  hb_shape(face.font, buffer, style.tabular ? &tabular : nullptr, style.tabular ? 1 : 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  ShapedText out;
  out.face = index;
  out.size = style.size;
  out.glyphs.reserve(count);
  double pen = 0;
  for (unsigned i = 0; i < count; ++i) {
    // Each glyph is placed at the pen plus its offset; HarfBuzz's y offset points up, so it is
    // negated for y-down drawing.
    out.glyphs.push_back({infos[i].codepoint, (pen + positions[i].x_offset) * scale, -positions[i].y_offset * scale});
    pen += positions[i].x_advance;
  }
  hb_buffer_destroy(buffer);
  out.width = pen * scale;
  out.ascent = face.ascender * scale;
  out.descent = face.descender * scale;
  out.lineHeight = (face.ascender + face.descender + face.lineGap) * scale;
  return out;
}

double TextShaper::lineHeight(const TextStyle& style) const {
  const Face& face = *faces_[faceFor(style.weight)];
  // The same line height formula as in shape(), without shaping any text.
  return (face.ascender + face.descender + face.lineGap) * style.size / face.unitsPerEm;
}

// at() throws for an index outside faces_.
FT_Face TextShaper::freetypeFace(int face) const { return faces_.at(face)->ftFace; }

}  // namespace nook::ui
