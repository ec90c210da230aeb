// A content text shown to the user: either one plain text, or versions per locale tag that
// always include "en-US". Light, season and weather labels and script lines use it.
#pragma once

#include <string>
#include <string_view>

#include "content/ordered_map.h"

namespace nook {

class JsonNode;

struct LocalText {
  std::string plain;                 // used when `versions` is empty
  OrderedMap<std::string> versions;  // locale tag -> text, in file order, with "en-US"

  // The text to show in `locale`: the plain text, else that locale's version, else the
  // "en-US" version, else the empty text.
  std::string in(std::string_view locale) const;
};

// A non-empty text, or a map of locale tags to non-empty texts that must contain "en-US"
// ("a text needs its en-US version").
LocalText parseLocalText(const JsonNode& node);

}  // namespace nook
