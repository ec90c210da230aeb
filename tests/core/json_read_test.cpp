// The depth-limited JSON reader: the exact limit, brackets inside strings, and texts nested so
// deep that building them would overflow the stack.
#include "core/json_read.h"

#include <string>

#include <gtest/gtest.h>

namespace nook {
namespace {

// An array holding an array ... depth levels down, with a plain value at the bottom.
std::string nestedArrays(std::size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

// Objects each holding the next under "a", depth levels down.
std::string nestedObjects(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += R"({"a":)";
  return text + "1" + std::string(depth, '}');
}

TEST(JsonRead, AcceptsTheLimitAndRefusesOneLevelMore) {
  struct Case {
    std::string text;
    std::size_t limit;
    bool accepted;
  };
  const Case cases[] = {
      {nestedArrays(jsonDepthLimit), jsonDepthLimit, true},
      {nestedArrays(jsonDepthLimit + 1), jsonDepthLimit, false},
      {nestedObjects(jsonDepthLimit), jsonDepthLimit, true},
      {nestedObjects(jsonDepthLimit + 1), jsonDepthLimit, false},
      {R"({"a":[1,{"b":[]}]})", 4, true},
      {R"({"a":[1,{"b":[]}]})", 3, false},
      {R"("[[[[")", 1, true},
      {R"(["\"[[[", {}])", 2, true},
      {R"(["\\", [[[]]]])", 3, false},
      {"42", 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jsonNestsWithin(c.text, c.limit), c.accepted) << c.text.substr(0, 40);
    EXPECT_EQ(parseJsonLimited(c.text, c.limit).has_value(), c.accepted) << c.text.substr(0, 40);
  }
}

TEST(JsonRead, ReadsValidTextAsTheParserDoes) {
  const std::string text = R"({"zeta":[1,2.5,"x"],"alpha":{"on":true,"off":null}})";
  const std::optional<Json> value = parseJsonLimited(text);
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, Json::parse(text));
  EXPECT_EQ(value->dump(), Json::parse(text).dump());
}

TEST(JsonRead, RefusesTextThatIsNotJson) {
  for (const char* text : {"", "{", R"({"a":})", "[1,]", "nope", R"({"a":1} x)"})
    EXPECT_FALSE(parseJsonLimited(text)) << text;
}

TEST(JsonRead, RefusesVeryDeepNestingFollowedByAnotherMember) {
  const std::size_t depth = 200'000;
  const std::string arrays = R"({"x":)" + nestedArrays(depth) + R"(,"y":1})";
  const std::string objects = R"({"x":)" + nestedObjects(depth) + R"(,"y":1})";
  const std::string unclosed = R"({"x":)" + std::string(depth, '[');
  for (const std::string* text : {&arrays, &objects, &unclosed}) {
    EXPECT_FALSE(jsonNestsWithin(*text));
    EXPECT_FALSE(parseJsonLimited(*text));
  }
}

}  // namespace
}  // namespace nook
