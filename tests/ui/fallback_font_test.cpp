// Text on a system where fontconfig offers no font at all: the built-in face takes over.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include "ui/fonts/fallback_font.h"
#include "ui/text_shaper.h"

namespace nook::ui {
namespace {

// Points fontconfig at a configuration without font folders while it lives.
class NoSystemFonts {
 public:
  // Keeps any earlier FONTCONFIG_FILE so the destructor can restore it. It then writes a
  // fontconfig document with no font folders and points the variable at it, with overwrite flag 1
  // so any old value is replaced.
  NoSystemFonts() {
    if (const char* old = std::getenv("FONTCONFIG_FILE")) previous_ = old;
    std::ofstream(file_) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    ::setenv("FONTCONFIG_FILE", file_.c_str(), 1);
  }
  // Puts back the earlier value, or removes the variable when there was none, then deletes the
  // temporary file.
  ~NoSystemFonts() {
    if (previous_)
      ::setenv("FONTCONFIG_FILE", previous_->c_str(), 1);
    else
      ::unsetenv("FONTCONFIG_FILE");
    std::filesystem::remove(file_);
  }

 private:
  // The process id in the name keeps test processes that run side by side from sharing one file.
  std::filesystem::path file_ =
      std::filesystem::temp_directory_path() / ("nook-no-fonts-" + std::to_string(::getpid()) + ".conf");
  std::optional<std::string> previous_;
};

TEST(FallbackFont, IsATrueTypeFileBuiltIn) {
  const std::string_view font = fallbackFont();
  ASSERT_GT(font.size(), 1000u);
  // A size over 1000 bytes only rules out an empty or truncated blob.
  EXPECT_EQ(font.substr(0, 4), std::string_view("\0\1\0\0", 4)) << "a TrueType file begins with version 1.0";
}

TEST(FallbackFont, WithoutAnySystemFontTextIsShapedAndDrawnInTheBuiltInFace) {
  // The shaper sits in an optional so it can be built inside the scope where fonts are hidden and
  // still be used after the environment is restored.
  std::optional<TextShaper> shaper;
  {
    NoSystemFonts none;
    ASSERT_NO_THROW(shaper.emplace());
  }
  for (int face : {0, 1}) EXPECT_EQ(shaper->fontFile(face), "(built in)");

  for (FontWeight weight : {FontWeight::regular, FontWeight::semibold}) {
    const ShapedText text = shaper->shape("Got it", {16, weight, false});
    ASSERT_EQ(text.glyphs.size(), 6u);
    for (const ShapedGlyph& glyph : text.glyphs) EXPECT_NE(glyph.glyph, 0u) << "no glyph is the missing-glyph box";
    EXPECT_GT(text.width, 30);
    EXPECT_GT(text.lineHeight, 16);

    // The glyph of "G" rasterises into visible pixels.
    FT_Face face = shaper->freetypeFace(text.glyphs[0].face);
    // 16 * 64 is 16 points in FreeType's 26.6 fixed point; at 72 dpi that is 16 pixels.
    FT_Set_Char_Size(face, 0, 16 * 64, 72, 72);
    ASSERT_EQ(FT_Load_Glyph(face, text.glyphs[0].glyph, FT_LOAD_RENDER), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int inked = 0;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned column = 0; column < bitmap.width; ++column)
        inked += bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column] > 128;
    EXPECT_GT(inked, 10);
  }
}

}  // namespace
}  // namespace nook::ui
