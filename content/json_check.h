// The validation toolkit every content format is read with. A `JsonNode` is a JSON value
// together with the path that led to it, so that any failure can name the offending value
// exactly: "rooms/nook.json: objects[3].parts[0].radius: must be greater than 0".
// Parsers read the fields they know and ignore the rest (unknown keys are dropped), and keep
// the key order of maps (content JSON is nlohmann::ordered_json).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "content/ordered_map.h"
#include "core/json.h"

namespace nook {
// A content file or record that breaks its rules. The message is complete: file, path, reason.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What `read` returns, or an empty result when the record it reads breaks its rules: a damaged
// cache record counts as no record.
template <class Read>
auto orNone(Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const ContentError&) {
    return {};
  }
}

// A text pattern: `text` is the regular expression it stands for (quoted in messages), `matches`
// a hand-written test of it (std::regex is far too slow for a megabyte of content).
struct Pattern {
  std::string_view text;
  bool (*matches)(std::string_view value);
};

namespace patterns {
extern const Pattern identifier;  // ^[a-z][a-z0-9-]*$
extern const Pattern colourName;  // ^[a-z][a-zA-Z0-9]*$
extern const Pattern hexColour;   // ^#[0-9a-f]{6}$
extern const Pattern bundlePath;  // ^(?!.*\.\.)[a-z0-9][a-z0-9_.-]*(?:\/[a-z0-9][a-z0-9_.-]*)*$
extern const Pattern localeTag;   // ^[a-z]{2}-[A-Z]{2}$
extern const Pattern version;     // ^[0-9]+\.[0-9]+\.[0-9]+$
extern const Pattern sha256;      // ^[a-f0-9]{64}$
extern const Pattern dateTime;    // an ISO 8601 UTC date-time with "Z", any fraction of seconds
extern const Pattern monthDay;    // ^[0-9]{2}-[0-9]{2}$
}  // namespace patterns

// The allowed interval of a number; open ends exclude the bound itself.
struct Range {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool lowOpen = false;
  bool highOpen = false;

  static Range any() { return {}; }
  static Range positive() { return {.low = 0, .lowOpen = true}; }
  static Range nonNegative() { return {.low = 0}; }
  static Range between(double low, double high) { return {.low = low, .high = high}; }
  static Range unit() { return between(0, 1); }
  bool contains(double x) const;
};

// A value inside a content document, or the absence of one, with its path. Nodes are cheap
// values; they point into the document, which must outlive them.
class JsonNode {
 public:
  // The whole document of `file` ("rooms/nook.json"); an empty file name leaves paths bare.
  static JsonNode root(const Json& value, std::string_view file);

  bool present() const { return value_ != nullptr; }
  // The value itself; fails with "is required" when absent.
  const Json& json() const;
  // "file: objects[3].parts[0]" (or just the file for the root).
  const std::string& where() const { return where_; }
  // Throws ContentError "<where>: <message>".
  [[noreturn]] void fail(std::string_view message) const;

  // A member of this object (absent when the key is missing); fails when this is no object.
  JsonNode operator[](std::string_view key) const;
  // An element of this array (absent past the end); fails when this is no array.
  JsonNode operator[](std::size_t index) const;

  // Shape checks; each fails with "is required" when absent. `array` answers the length and
  // enforces min..max items.
  void object() const;
  std::size_t array(std::size_t min = 0, std::size_t max = std::numeric_limits<std::size_t>::max()) const;

  // Every member in key order; `visit(key, node)`. Fails when this is no object.
  template <class Visit>
  void eachMember(Visit&& visit) const {
    object();
    for (auto it = value_->begin(); it != value_->end(); ++it) visit(it.key(), child(&it.value(), it.key()));
  }
  // Every element; `visit(index, node)`, after the length check.
  template <class Visit>
  void eachItem(std::size_t min, std::size_t max, Visit&& visit) const {
    std::size_t count = array(min, max);
    for (std::size_t i = 0; i < count; ++i) visit(i, (*this)[i]);
  }

  // Scalars. The forms without a fallback require the value; with one, absence gives it.
  double number(Range range = {}) const;
  double number(Range range, double fallback) const;
  std::int64_t integer(std::int64_t low, std::int64_t high) const;
  bool boolean() const;
  bool boolean(bool fallback) const;
  std::string text() const;  // a non-empty text
  std::string text(const Pattern& pattern) const;
  std::string oneOf(std::initializer_list<std::string_view> choices) const;
  std::string oneOf(std::initializer_list<std::string_view> choices, std::string_view fallback) const;

  // Fixed-length number tuples, each element within `range`.
  glm::dvec2 vec2(Range range = {}) const;
  glm::dvec3 vec3(Range range = {}) const;
  glm::dvec4 vec4(Range range = {}) const;

  // A list of texts matching `pattern`, with at least `min` of them; absence gives an empty list.
  std::vector<std::string> texts(const Pattern& pattern, std::size_t min = 0) const;
  // A map from keys matching `keyPattern` to texts matching `valuePattern`, in key order.
  OrderedMap<std::string> textMap(const Pattern& keyPattern, const Pattern& valuePattern) const;

 private:
  JsonNode(const Json* value, std::string where) : value_(value), where_(std::move(where)) {}
  JsonNode child(const Json* value, std::string_view key) const;
  JsonNode child(const Json* value, std::size_t index) const;
  const Json& require(bool (Json::*isKind)() const noexcept, std::string_view message) const;
  void numberTuple(double* out, std::size_t count, Range range) const;
  double checked(double x, Range range) const;

  const Json* value_ = nullptr;
  std::string where_;
  bool isRoot_ = false;
};

// "must be greater than 0", "must be at most 89", ... as used by JsonNode::number.
std::string rangeMessage(Range range);

// Decodes UTF-8 JSON text; failures become "<file>: is not valid JSON (<reason>)".
Json parseJsonText(std::string_view bytes, std::string_view file);

}  // namespace nook
