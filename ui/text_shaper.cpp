#include "ui/text_shaper.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <stdexcept>

#include <hb-ot.h>

#include "ui/fonts/fallback_font.h"

namespace nook::ui {

namespace {

struct FaceFile {
  std::string path;
  int index = 0;
  std::string_view bytes;  // the font's bytes in memory instead of a file, when not empty
};

FaceFile builtInFace() { return {"(built in)", 0, fallbackFont()}; }

FaceFile findSansSerif(FontWeight weight) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) throw std::runtime_error("fontconfig could not load its configuration");
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(static_cast<int>(weight)));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FaceFile found;
  if (match != nullptr) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.path = reinterpret_cast<char*>(file);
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
};

TextShaper::TextShaper() {
  for (FontWeight weight : {FontWeight::regular, FontWeight::semibold}) {
    // Without any usable system font the interface still speaks, in the built-in face.
    std::unique_ptr<Face> face;
    try {
      face = std::make_unique<Face>(weight, findSansSerif(weight));
    } catch (const std::runtime_error&) {
      face = std::make_unique<Face>(weight, builtInFace());
    }
    faces_.push_back(std::move(face));
  }
}

TextShaper::~TextShaper() = default;

int TextShaper::faceFor(FontWeight weight) const { return weight == FontWeight::semibold ? 1 : 0; }

ShapedText TextShaper::shape(std::string_view utf8, const TextStyle& style) const {
  const int index = faceFor(style.weight);
  const Face& face = *faces_[index];
  const double scale = style.size / face.unitsPerEm;

  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_feature_t tabular{};
  hb_feature_from_string("tnum", -1, &tabular);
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
  return (face.ascender + face.descender + face.lineGap) * style.size / face.unitsPerEm;
}

std::vector<std::string> TextShaper::wrap(std::string_view utf8, const TextStyle& style, double maxWidth) const {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start <= utf8.size()) {
    std::size_t end = utf8.find(' ', start);
    if (end == std::string_view::npos) end = utf8.size();
    const std::string_view word = utf8.substr(start, end - start);
    if (!word.empty()) {
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (!line.empty() && measure(candidate, style) > maxWidth) {
        lines.push_back(line);
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
    }
    start = end + 1;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

FT_Face TextShaper::freetypeFace(int face) const { return faces_.at(face)->ftFace; }

const std::string& TextShaper::fontFile(int face) const { return faces_.at(face)->path; }

}  // namespace nook::ui
