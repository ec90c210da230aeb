// Word wrap at spaces over the page's shaper; the desktop shaper breaks lines where ICU says it may.
#include "ui/text_shaper.h"

namespace nook::ui {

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

}  // namespace nook::ui
