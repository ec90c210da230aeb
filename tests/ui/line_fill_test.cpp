// The greedy line fill shared by the desktop's and the page's wrapping.
#include "ui/line_fill.h"

#include <gtest/gtest.h>

namespace nook::ui {
namespace {

// Ten units a character, whatever its bytes: Japanese and Latin letters alike.
double tenPerCharacter(std::string_view text) {
  double width = 0;
  for (unsigned char byte : text)
    if ((byte & 0xC0) != 0x80) width += 10;
  return width;
}

TEST(LineFill, FillsGreedilyAndKeepsEveryCharacter) {
  struct Case {
    const char* name;
    std::vector<LinePiece> pieces;
    double maxWidth;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"words with spaces break at them",
       {{"The", true}, {"game", true}, {"could", true}, {"not", true}, {"start.", false}},
       140,
       {"The game could", "not start."}},
      {"a line exactly as wide as the limit fits", {{"abc", true}, {"de", false}}, 60, {"abc de"}},
      {"Japanese pieces join without spaces and break between them",
       {{"床", false},
        {"を", false},
        {"クリック", false},
        {"すると、", false},
        {"そこまで", false},
        {"歩きます。", false}},
       60,
       {"床をクリック", "すると、", "そこまで", "歩きます。"}},
      {"a piece wider than the line stands alone", {{"Unbreakable", false}}, 50, {"Unbreakable"}},
      {"and takes a line of its own between others",
       {{"a", true}, {"Unbreakable", true}, {"b", false}},
       50,
       {"a", "Unbreakable", "b"}},
      {"an empty text is one empty line", {}, 100, {""}},
      {"spaces alone are one empty line", {{"", true}}, 100, {""}},
      {"a run of spaces becomes one", {{"", true}, {"two", true}, {"", true}, {"spaces", true}}, 1000, {"two spaces"}},
      {"spaces at a break are dropped", {{"aaaa", true}, {"bbbb", true}, {"cc", true}}, 50, {"aaaa", "bbbb", "cc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(fillLines(c.pieces, c.maxWidth, tenPerCharacter), c.lines) << c.name;
}

TEST(LineFill, MeasuresTheLineAsItWouldBeDrawn) {
  // The candidate line is measured whole, with its one space, so kerning or a wide space counts.
  std::vector<std::string> measured;
  const std::vector<LinePiece> pieces{{"ab", true}, {"", true}, {"cd", false}, {"ef", false}};
  fillLines(pieces, 1000, [&](std::string_view line) {
    measured.emplace_back(line);
    return 0.0;
  });
  EXPECT_EQ(measured, (std::vector<std::string>{"ab cd", "ab cdef"}));
}

}  // namespace
}  // namespace nook::ui
