// Reading and resolving content texts.
#include "content/local_text.h"

#include "content/json_check.h"

namespace nook {

// A text with no versions returns plain for any locale; otherwise the exact tag wins, then
// "en-US", then the empty text. Example: versions en-US and de-DE asked for fr-FR give the en-US
// text.
std::string LocalText::in(std::string_view locale) const {
  if (versions.empty()) return plain;
  if (const std::string* text = findIn(versions, locale)) return *text;
  if (const std::string* text = findIn(versions, "en-US")) return *text;
  return {};
}

LocalText parseLocalText(const JsonNode& node) {
  LocalText text;
  if (node.present() && node.json().is_object()) {
    node.eachMember([&](const std::string& tag, const JsonNode& version) {
      if (!patterns::localeTag.matches(tag)) version.fail("key must match " + std::string(patterns::localeTag.text));
      text.versions.emplace_back(tag, version.text());
    });
    // Checked only after every member is read, so key order does not matter and a bad key is
    // reported first.
    if (!findIn(text.versions, "en-US")) node.fail("a text needs its en-US version");
    return text;
  }
  if (node.present() && !node.json().is_string()) node.fail("must be a text or a map of locale tags to texts");
  text.plain = node.text();
  return text;
}

}  // namespace nook
