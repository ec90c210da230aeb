// Node access, scalar checks and the hand-written pattern tests of the validation toolkit.
#include "content/json_check.h"

#include <cmath>

#include <fmt/format.h>

#include "core/json_read.h"

namespace nook {

namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexLower(char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); }

// The first character must be a lowercase letter, and every character may be a lowercase letter, a
// digit or '-'. So "a-1" passes, while "1a" and "" fail.
bool matchIdentifier(std::string_view s) {
  if (s.empty() || !isLower(s[0])) return false;
  for (char c : s)
    if (!isLower(c) && !isDigit(c) && c != '-') return false;
  return true;
}

// Like identifiers, but capitals and digits may follow the first lowercase letter and '-' is
// refused; "skyBlue2" passes.
bool matchColourName(std::string_view s) {
  if (s.empty() || !isLower(s[0])) return false;
  for (char c : s)
    if (!isLower(c) && !isUpper(c) && !isDigit(c)) return false;
  return true;
}

// Exactly seven characters: '#' and six lowercase hex digits, so "#A0B0C0" fails on its capitals.
bool matchHexColour(std::string_view s) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (char c : s.substr(1))
    if (!isHexLower(c)) return false;
  return true;
}

// Follows the regular expression without backtracking. A ".." anywhere rejects the path, and
// `segmentStart` marks that the next character opens a segment, which must be a lowercase letter
// or digit. So "a/b.png" passes, while "/a", "a//b", "a/" and "a/.b" fail.
bool matchBundlePath(std::string_view s) {
  if (s.empty() || s.find("..") != std::string_view::npos) return false;
  bool segmentStart = true;
  for (char c : s) {
    if (c == '/') {
      if (segmentStart) return false;  // empty segment or leading "/"
      segmentStart = true;
      continue;
    }
    bool plain = isLower(c) || isDigit(c);
    if (segmentStart && !plain) return false;
    if (!plain && c != '_' && c != '.' && c != '-') return false;
    segmentStart = false;
  }
  return !segmentStart;  // no trailing "/"
}

// Two lowercase letters, a hyphen and two capitals, as in "en-GB".
bool matchLocaleTag(std::string_view s) {
  return s.size() == 5 && isLower(s[0]) && isLower(s[1]) && s[2] == '-' && isUpper(s[3]) && isUpper(s[4]);
}

// Consumes one or more digits from `s` at `i`.
bool digits(std::string_view s, std::size_t& i) {
  // Advances `i` past the run of digits; with none, `i` is left unmoved and the result is false.
  std::size_t start = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  return i > start;
}

// Three digit runs joined by dots. The dot is read with s[i++] only after the bounds test, and the
// final comparison rejects trailing text. So "1.2.3" passes, while "1.2", "1..3" and "1.2.3."
// fail.
bool matchVersion(std::string_view s) {
  std::size_t i = 0;
  for (int part = 0; part < 3; ++part) {
    if (part > 0 && (i >= s.size() || s[i++] != '.')) return false;
    if (!digits(s, i)) return false;
  }
  return i == s.size();
}

// Exactly 64 lowercase hex digits; capitals fail.
bool matchSha256(std::string_view s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!isHexLower(c)) return false;
  return true;
}

// Both characters must already be known digits; "07" gives 7.
int twoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// YYYY-MM-DDTHH:MM:SS[.fraction]Z with a real calendar date and time of day.
bool matchDateTime(std::string_view s) {
  // Each 'd' in `shape` stands for any digit, and other characters must match exactly. The size
  // test leaves room for at least one character after the 19 fixed ones, so reading s[i] below
  // stays in bounds.
  static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
  if (s.size() < shape.size() + 1) return false;
  for (std::size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == 'd' ? !isDigit(s[i]) : s[i] != shape[i]) return false;
  std::size_t i = shape.size();
  // An optional fraction of any length, but a '.' must be followed by at least one digit.
  if (s[i] == '.') {
    ++i;
    if (!digits(s, i)) return false;
  }
  // A single 'Z' must end the text; "…05Zx" and "…05.Z" fail.
  if (i + 1 != s.size() || s[i] != 'Z') return false;
  // The year is built from two pairs: "2024" gives 20 * 100 + 24.
  int year = twoDigits(s, 0) * 100 + twoDigits(s, 2);
  int month = twoDigits(s, 5), day = twoDigits(s, 8);
  int hour = twoDigits(s, 11), minute = twoDigits(s, 14), second = twoDigits(s, 17);
  // Ranges of the fields; the day's upper bound depends on the month and is tested below.
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return false;
  static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The Gregorian leap rule, so "2000-02-29T00:00:00Z" passes and "1900-02-29T00:00:00Z" fails.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool matchMonthDay(std::string_view s) {
  return s.size() == 5 && isDigit(s[0]) && isDigit(s[1]) && s[2] == '-' && isDigit(s[3]) && isDigit(s[4]);
}

// fmt's "{}" gives the shortest form that reads back the same value, so 89.0 prints as "89" and
// 0.5 as "0.5".
std::string describeNumber(double x) { return fmt::format("{}", x); }

}  // namespace

namespace patterns {
// Each pattern pairs the text quoted in failure messages with the hand-written test that enforces
// it; dateTime's text is a description rather than a regular expression.
const Pattern identifier{"^[a-z][a-z0-9-]*$", matchIdentifier};
const Pattern colourName{"^[a-z][a-zA-Z0-9]*$", matchColourName};
const Pattern hexColour{"^#[0-9a-f]{6}$", matchHexColour};
const Pattern bundlePath{R"(^(?!.*\.\.)[a-z0-9][a-z0-9_.-]*(?:\/[a-z0-9][a-z0-9_.-]*)*$)", matchBundlePath};
const Pattern localeTag{"^[a-z]{2}-[A-Z]{2}$", matchLocaleTag};
const Pattern version{R"(^[0-9]+\.[0-9]+\.[0-9]+$)", matchVersion};
const Pattern sha256{"^[a-f0-9]{64}$", matchSha256};
const Pattern dateTime{"an ISO 8601 UTC date-time such as 2025-01-02T03:04:05.000Z", matchDateTime};
const Pattern monthDay{"^[0-9]{2}-[0-9]{2}$", matchMonthDay};
}  // namespace patterns

// NaN fails both comparisons, so it is never contained. The default infinite bounds admit every
// finite number.
bool Range::contains(double x) const {
  bool aboveLow = lowOpen ? x > low : x >= low;
  bool belowHigh = highOpen ? x < high : x <= high;
  return aboveLow && belowHigh;
}

// Infinite bounds count as missing. Range::positive() gives "must be greater than 0", and
// between(0, 1) gives "must be at least 0 and at most 1".
std::string rangeMessage(Range range) {
  bool hasLow = std::isfinite(range.low), hasHigh = std::isfinite(range.high);
  std::string low = hasLow ? (range.lowOpen ? "greater than " : "at least ") + describeNumber(range.low) : "";
  std::string high = hasHigh ? (range.highOpen ? "less than " : "at most ") + describeNumber(range.high) : "";
  if (hasLow && hasHigh) return "must be " + low + " and " + high;
  if (hasLow) return "must be " + low;
  if (hasHigh) return "must be " + high;
  return "must be a finite number";
}

JsonNode JsonNode::root(const Json& value, std::string_view file) {
  JsonNode node(&value, std::string(file));
  node.isRoot_ = true;
  return node;
}

// Only a root with a file name joins its first key with ": ", and deeper keys join with ".". So
// "rooms/nook.json" then "objects" gives "rooms/nook.json: objects", and "objects[3]" then "parts"
// gives "objects[3].parts".
JsonNode JsonNode::child(const Json* value, std::string_view key) const {
  std::string where = where_;
  if (!where.empty()) where += isRoot_ ? ": " : ".";
  where += key;
  return JsonNode(value, std::move(where));
}

// Indices attach with no separator ("objects" then 3 gives "objects[3]"), except directly under a
// named root, where ": " comes first.
JsonNode JsonNode::child(const Json* value, std::size_t index) const {
  std::string where = where_;
  if (isRoot_ && !where.empty()) where += ": ";
  where += fmt::format("[{}]", index);
  return JsonNode(value, std::move(where));
}

// An empty path leaves the message bare.
void JsonNode::fail(std::string_view message) const {
  if (where_.empty()) throw ContentError(std::string(message));
  throw ContentError(fmt::format("{}: {}", where_, message));
}

const Json& JsonNode::json() const {
  if (!value_) fail("is required");
  return *value_;
}

// `isKind` is a kind test of the JSON type, such as is_object. An absent value fails first in
// json() with "is required", and a present value of the wrong kind fails with `message`.
const Json& JsonNode::require(bool (Json::*isKind)() const noexcept, std::string_view message) const {
  const Json& value = json();
  if (!(value.*isKind)()) fail(message);
  return value;
}

// A missing key yields an absent node rather than a failure, so the caller picks a required reader
// or one with a fallback.
JsonNode JsonNode::operator[](std::string_view key) const {
  const Json& value = require(&Json::is_object, "must be an object");
  auto it = value.find(key);
  return child(it == value.end() ? nullptr : &*it, key);
}

JsonNode JsonNode::operator[](std::size_t index) const {
  const Json& value = require(&Json::is_array, "must be a list");
  return child(index < value.size() ? &value[index] : nullptr, index);
}

void JsonNode::object() const { require(&Json::is_object, "must be an object"); }

// With min == max, a wrong length gets the "exactly" message. For example, array(3, 3) on two
// items fails with "must have exactly 3 items".
std::size_t JsonNode::array(std::size_t min, std::size_t max) const {
  std::size_t size = require(&Json::is_array, "must be a list").size();
  if (min == max && size != min) fail(fmt::format("must have exactly {} item{}", min, min == 1 ? "" : "s"));
  if (size < min) fail(fmt::format("must have at least {} item{}", min, min == 1 ? "" : "s"));
  if (size > max) fail(fmt::format("must have at most {} item{}", max, max == 1 ? "" : "s"));
  return size;
}

// Finiteness is tested before the range so that a non-finite value gets its own message.
double JsonNode::checked(double x, Range range) const {
  if (!std::isfinite(x)) fail("must be a finite number");
  if (!range.contains(x)) fail(rangeMessage(range));
  return x;
}

double JsonNode::number(Range range) const {
  return checked(require(&Json::is_number, "must be a number").get<double>(), range);
}

double JsonNode::number(Range range, double fallback) const { return present() ? number(range) : fallback; }

// The range is tested before wholeness, so 2.5 within 0..10 fails with "must be a whole number",
// and 11 fails with the range message.
std::int64_t JsonNode::integer(std::int64_t low, std::int64_t high) const {
  double x = number(Range::between(static_cast<double>(low), static_cast<double>(high)));
  if (x != std::floor(x)) fail("must be a whole number");
  return static_cast<std::int64_t>(x);
}

bool JsonNode::boolean() const { return require(&Json::is_boolean, "must be true or false").get<bool>(); }

bool JsonNode::boolean(bool fallback) const { return present() ? boolean() : fallback; }

// Unlike text(pattern), which leaves emptiness to the pattern, this form refuses an empty text
// outright.
std::string JsonNode::text() const {
  const std::string& value = require(&Json::is_string, "must be a text").get_ref<const std::string&>();
  if (value.empty()) fail("must not be empty");
  return value;
}

std::string JsonNode::text(const Pattern& pattern) const {
  const std::string& value = require(&Json::is_string, "must be a text").get_ref<const std::string&>();
  if (!pattern.matches(value)) fail(fmt::format("must match {}", pattern.text));
  return value;
}

// Builds the message with the choices quoted and comma-separated: {"a", "b"} gives must be one of
// "a", "b". Because fail never returns, no return follows.
std::string JsonNode::oneOf(std::initializer_list<std::string_view> choices) const {
  const std::string& value = require(&Json::is_string, "must be a text").get_ref<const std::string&>();
  for (std::string_view choice : choices)
    if (value == choice) return value;
  std::string list;
  for (std::string_view choice : choices) list += fmt::format("{}\"{}\"", list.empty() ? "" : ", ", choice);
  fail("must be one of " + list);
}

std::string JsonNode::oneOf(std::initializer_list<std::string_view> choices, std::string_view fallback) const {
  return present() ? oneOf(choices) : std::string(fallback);
}

// Elements are read directly when valid. Any element that is not a finite number within `range` is
// read again through the checked node, so the failure names its path, such as "size[1]: must be
// greater than 0".
void JsonNode::numberTuple(double* out, std::size_t count, Range range) const {
  array(count, count);
  for (std::size_t i = 0; i < count; ++i) {
    const Json& item = (*value_)[i];
    if (!item.is_number() || !range.contains(item.get<double>()) || !std::isfinite(item.get<double>()))
      out[i] = (*this)[i].number(range);  // fails with the element's path
    else
      out[i] = item.get<double>();
  }
}

glm::dvec2 JsonNode::vec2(Range range) const {
  glm::dvec2 v;
  numberTuple(&v.x, 2, range);
  return v;
}

glm::dvec3 JsonNode::vec3(Range range) const {
  glm::dvec3 v;
  numberTuple(&v.x, 3, range);
  return v;
}

glm::dvec4 JsonNode::vec4(Range range) const {
  glm::dvec4 v;
  numberTuple(&v.x, 4, range);
  return v;
}

// Absence gives an empty list only when `min` is 0; with a larger `min`, an absent value fails
// with "is required".
std::vector<std::string> JsonNode::texts(const Pattern& pattern, std::size_t min) const {
  std::vector<std::string> out;
  if (!present() && min == 0) return out;
  eachItem(min, std::numeric_limits<std::size_t>::max(),
           [&](std::size_t, const JsonNode& item) { out.push_back(item.text(pattern)); });
  return out;
}

// A bad key fails at its value's path with "key must match …"; values must match `valuePattern`.
OrderedMap<std::string> JsonNode::textMap(const Pattern& keyPattern, const Pattern& valuePattern) const {
  OrderedMap<std::string> out;
  eachMember([&](const std::string& key, const JsonNode& value) {
    if (!keyPattern.matches(key)) value.fail(fmt::format("key must match {}", keyPattern.text));
    out.emplace_back(key, value.text(valuePattern));
  });
  return out;
}

// The nesting depth is tested before parsing, so over-deep input is refused before the parser
// reads it. Parser exceptions become ContentError naming the file.
Json parseJsonText(std::string_view bytes, std::string_view file) {
  if (!jsonNestsWithin(bytes))
    throw ContentError(fmt::format("{}: is not valid JSON (nested deeper than {} levels)", file, jsonDepthLimit));
  try {
    return Json::parse(bytes.begin(), bytes.end());
  } catch (const Json::exception& error) {
    throw ContentError(fmt::format("{}: is not valid JSON ({})", file, error.what()));
  }
}

}  // namespace nook
