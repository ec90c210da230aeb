// Greedy line filling over the pieces of a text between its line break opportunities. Where
// the breaks may fall is the platform's to say (ICU on the desktop, the browser's segmenter on
// the page); how the pieces fill lines is the same everywhere.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nook::ui {

// A piece of text between two break opportunities, without the spaces around it, and whether
// spaces followed it (a break between Japanese characters has none). A piece of spaces alone
// is empty.
struct LinePiece {
  std::string_view text;
  bool spaced = false;
};

// The width of a line of text, in whatever unit maxWidth is given in.
using LineMeasure = std::function<double(std::string_view)>;

// Lines no wider than maxWidth, filled greedily, unless a single piece is wider; a run of
// spaces between pieces becomes one space, and spaces at either end of a line are dropped.
// Always at least one line (empty for an empty text).
std::vector<std::string> fillLines(std::span<const LinePiece> pieces, double maxWidth, const LineMeasure& measure);

}  // namespace nook::ui
