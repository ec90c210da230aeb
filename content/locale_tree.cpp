// Validating locale message trees.
#include "content/locale_tree.h"

#include "content/json_check.h"

namespace nook {

namespace {

// Message groups are a few levels deep; a hostile file must not recurse without end.
constexpr int maxDepth = 32;

void validateGroup(const JsonNode& node, int depth) {
  if (depth > maxDepth) node.fail("is nested too deeply");
  node.eachMember([&](const std::string& key, const JsonNode& value) {
    if (key.empty()) value.fail("keys must not be empty");
    const Json& entry = value.json();
    if (entry.is_object())
      validateGroup(value, depth + 1);
    else if (entry.is_string())
      value.text();
    else
      value.fail("must be a text or a group of texts");
  });
}

}  // namespace

const Json& validateLocaleTree(const Json& value, std::string_view file) {
  validateGroup(JsonNode::root(value, file), 0);
  return value;
}

}  // namespace nook
