// Locale message files: a tree whose entries map non-empty keys to non-empty texts or to
// nested trees of the same kind. A text is addressed by its keys joined with ".".
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/json.h"

namespace nook {
// Checks the tree rules; the value is returned unchanged (keys in file order) when they hold.
const Json& validateLocaleTree(const Json& value, std::string_view file);

}  // namespace nook
