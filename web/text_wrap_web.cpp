// Line wrapping on the page: the browser finds where lines may break (page/nook-page.js,
// lineBreaks) and the shared fill (ui/line_fill.h) fills the lines.
#include <emscripten.h>
#include <string>
#include <vector>

#include "ui/line_fill.h"
#include "ui/text_shaper.h"

// clang-format off
// Writes the pieces as byte ranges with their spaced flag, three numbers each, and answers how
// many, or -1 when `capacity` pieces are too few.
EM_JS(int, js_line_pieces, (const char* text, int* out, int capacity), {
  const pieces = nookPage.lineBreaks(UTF8ToString(text));
  if (pieces.length > capacity) return -1;
  for (let i = 0; i < pieces.length; ++i) HEAP32.set(pieces[i], (out >> 2) + 3 * i);
  return pieces.length;
});
// clang-format on

namespace nook::ui {

std::vector<std::string> TextShaper::wrap(std::string_view utf8, const TextStyle& style, double maxWidth) const {
  const std::string text(utf8);
  // A piece holds at least one byte, and a piece of spaces alone ends the text at most once.
  const int capacity = static_cast<int>(text.size()) + 1;
  std::vector<int> ranges(3 * static_cast<std::size_t>(capacity));
  const int count = js_line_pieces(text.c_str(), ranges.data(), capacity);
  std::vector<LinePiece> pieces;
  if (count < 0) pieces.push_back({utf8, false});
  for (int i = 0; i < count; ++i) {
    const auto at = 3 * static_cast<std::size_t>(i);
    const auto start = static_cast<std::size_t>(ranges[at]);
    const auto end = static_cast<std::size_t>(ranges[at + 1]);
    pieces.push_back({utf8.substr(start, end - start), ranges[at + 2] != 0});
  }
  return fillLines(pieces, maxWidth, [&](std::string_view line) { return measure(line, style); });
}

}  // namespace nook::ui
