/*
 * Packs pieces greedily into lines: each piece is appended to a copy of the current line, and the
 * copy is measured. When the copy overflows and the line is not empty, the line is stored and the
 * piece starts the next one.
 */
#include "ui/line_fill.h"

#include <utility>

namespace nook::ui {

std::vector<std::string> fillLines(std::span<const LinePiece> pieces, double maxWidth, const LineMeasure& measure) {
  std::vector<std::string> lines;
  std::string line;
  bool spaceBefore = false;
  for (const LinePiece& piece : pieces) {
    if (piece.text.empty()) {
      // A piece of spaces alone adds only a pending space, which is kept even if the piece before
      // had none.
      spaceBefore = spaceBefore || piece.spaced;
      continue;
    }
    std::string candidate = line;
    if (!line.empty() && spaceBefore) candidate += ' ';
    candidate += piece.text;
    // A piece wider than maxWidth on its own is still taken, because an empty line accepts
    // anything.
    if (!line.empty() && measure(candidate) > maxWidth) {
      lines.push_back(line);
      line = std::string(piece.text);
    } else {
      line = std::move(candidate);
    }
    spaceBefore = piece.spaced;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace nook::ui
