// Reading JSON from bytes this program did not write: stored records, served and cached content,
// automation lines. nlohmann copies and builds values recursively, so text nested far deeper
// than any of our own files could overflow the stack; such text is refused before anything is
// built, and everything else reads exactly as Json::parse reads it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/json.h"

namespace nook {

// Our own files nest fewer than ten levels; this leaves room for any honest writer.
inline constexpr std::size_t jsonDepthLimit = 256;

// Whether no array or object in text lies deeper than limit levels. Brackets inside strings do
// not count; the text need not be valid JSON.
bool jsonNestsWithin(std::string_view text, std::size_t limit = jsonDepthLimit);

// The value text holds, or nothing when it is not JSON or nests deeper than limit.
std::optional<Json> parseJsonLimited(std::string_view text, std::size_t limit = jsonDepthLimit);

}  // namespace nook
