// The depth scan that runs before any JSON from outside is parsed, and the parse behind it.
#include "core/json_read.h"

namespace nook {

bool jsonNestsWithin(std::string_view text, std::size_t limit) {
  // The count follows the parser's own reading up to the first byte it would reject, so the
  // parser never builds anything deeper than what is counted here.
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

std::optional<Json> parseJsonLimited(std::string_view text, std::size_t limit) {
  if (!jsonNestsWithin(text, limit)) return std::nullopt;
  Json value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace nook
