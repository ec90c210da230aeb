// The validation toolkit: paths in messages, ranges, patterns and defaults.
#include "content/json_check.h"

#include <gtest/gtest.h>

#include "content_test_support.h"

namespace nook {
namespace {

using testing::failureOf;

// Each index step on a JsonNode extends the path in the message as "file: path: problem". A
// failure on the root itself has no path part, as the last case shows.
TEST(JsonCheck, FailuresNameTheFileAndThePathOfTheValue) {
  Json doc = Json::parse(R"({"objects":[{},{},{},{"parts":[{"radius":0}]}]})");
  JsonNode root = JsonNode::root(doc, "rooms/nook.json");
  EXPECT_EQ(failureOf([&] { root["objects"][3]["parts"][0]["radius"].number(Range::positive()); }),
            "rooms/nook.json: objects[3].parts[0].radius: must be greater than 0");
  // Indexing a key that is absent does not fail by itself. Reading it with no default gives "is
  // required".
  EXPECT_EQ(failureOf([&] { root["objects"][1]["id"].text(); }), "rooms/nook.json: objects[1].id: is required");
  // array(1, 3) takes the least and most item counts; the four objects exceed the three allowed.
  EXPECT_EQ(failureOf([&] { root["objects"].array(1, 3); }), "rooms/nook.json: objects: must have at most 3 items");
  EXPECT_EQ(failureOf([&] { root.array(); }), "rooms/nook.json: must be a list");
}

TEST(JsonCheck, NumbersKeepToTheirRanges) {
  struct Case {
    const char* value;
    Range range;
    const char* failure;
  };
  // Only a prefix of each failure is compared, so detail the parser appends after the expected
  // text does not break the case.
  const Case cases[] = {
      {"0", Range::positive(), "x: must be greater than 0"},
      {"-1", Range::nonNegative(), "x: must be at least 0"},
      {"360", {.low = 0, .high = 360, .highOpen = true}, "x: must be at least 0 and less than 360"},
      {"90", Range::between(-89, 89), "x: must be at least -89 and at most 89"},
      {"\"1\"", Range::any(), "x: must be a number"},
      {"1e400", Range::any(), "x: is not valid JSON"},
      {"0.5", Range::unit(), "no failure"},
  };
  for (const Case& c : cases) {
    std::string failure = failureOf([&] {
      // With an empty file name the message starts directly with the path, here "x:".
      Json doc = parseJsonText(std::string(R"({"x":)") + c.value + "}", "x");
      JsonNode::root(doc, "")["x"].number(c.range);
    });
    EXPECT_EQ(failure.substr(0, std::string(c.failure).size()), c.failure) << c.value;
  }
}

TEST(JsonCheck, TextNestedTooDeeplyIsNotValidJson) {
  // 200000 levels, far past the 256-level limit, so the depth check must end the parse and give
  // its reason in parentheses.
  const std::size_t depth = 200'000;
  std::string objects;
  for (std::size_t i = 0; i < depth; ++i) objects += R"({"a":)";
  // The closing braces balance the openings, so depth is the text's only fault.
  objects += "1" + std::string(depth, '}');
  const std::string text = R"({"x":)" + objects + R"(,"y":1})";
  EXPECT_EQ(failureOf([&] { parseJsonText(text, "latest"); }),
            "latest: is not valid JSON (nested deeper than 256 levels)");
}

// A default stands in only for an absent key. A present key of the wrong type still fails, as "on"
// does.
TEST(JsonCheck, DefaultsApplyOnlyWhenTheKeyIsMissing) {
  Json doc = Json::parse(R"({"on":"yes"})");
  JsonNode root = JsonNode::root(doc, "f.json");
  EXPECT_EQ(root["pitch"].number(Range::any(), 0.75), 0.75);
  EXPECT_TRUE(root["locked"].boolean(true));
  EXPECT_EQ(failureOf([&] { root["on"].boolean(false); }), "f.json: on: must be true or false");
}

TEST(JsonCheck, PatternsAcceptAndRejectByTheirRules) {
  struct Case {
    const Pattern* pattern;
    const char* text;
    bool matches;
  };
  // bundlePath wants lower-case segments with no leading slash, empty segment, dot-led segment or
  // "..". dateTime checks the calendar: 2024-02-29 is accepted, 2025-02-29 is not, and only Z is
  // allowed as an offset. monthDay checks two digits on each side but not their range, so 13-45
  // passes.
  const Case cases[] = {
      {&patterns::bundlePath, "rooms/nook.json", true},
      {&patterns::bundlePath, "textures/t000.png", true},
      {&patterns::bundlePath, "rooms/../x.json", false},
      {&patterns::bundlePath, "Rooms/x.json", false},
      {&patterns::bundlePath, "/rooms/x.json", false},
      {&patterns::bundlePath, "rooms//x.json", false},
      {&patterns::bundlePath, "rooms/", false},
      {&patterns::bundlePath, "rooms/.hidden", false},
      {&patterns::bundlePath, "a..b", false},
      {&patterns::identifier, "floor-lamp", true},
      {&patterns::identifier, "Floor", false},
      {&patterns::identifier, "1lamp", false},
      {&patterns::colourName, "treeLeafD", true},
      {&patterns::colourName, "tree-leaf", false},
      {&patterns::hexColour, "#b89878", true},
      {&patterns::hexColour, "#B89878", false},
      {&patterns::localeTag, "en-US", true},
      {&patterns::localeTag, "en-us", false},
      {&patterns::version, "1.0.10", true},
      {&patterns::version, "1.0", false},
      {&patterns::version, "1.0.0.", false},
      {&patterns::sha256, "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", true},
      {&patterns::sha256, "0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef", false},
      {&patterns::dateTime, "1970-01-01T00:00:00.000Z", true},
      {&patterns::dateTime, "2025-01-02T00:00:00Z", true},
      {&patterns::dateTime, "2024-02-29T23:59:59.123456Z", true},
      {&patterns::dateTime, "2025-02-29T00:00:00Z", false},
      {&patterns::dateTime, "2025-01-02T00:00:00+01:00", false},
      {&patterns::dateTime, "2025-01-02T00:00:00.Z", false},
      {&patterns::dateTime, "2025-01-02 00:00:00Z", false},
      {&patterns::monthDay, "13-45", true},
      {&patterns::monthDay, "3-20", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pattern->matches(c.text), c.matches) << c.text;
}

TEST(JsonCheck, PatternFailuresQuoteThePattern) {
  Json doc = Json::parse(R"({"id":"Lamp"})");
  // The failure quotes the pattern's regular expression text.
  EXPECT_EQ(failureOf([&] { JsonNode::root(doc, "game.json")["id"].text(patterns::identifier); }),
            "game.json: id: must match ^[a-z][a-z0-9-]*$");
}

TEST(JsonCheck, MapsKeepTheirKeyOrder) {
  Json doc = Json::parse(R"({"m":{"zeta":"a.json","alpha":"b.json","mid":"c.json"}})");
  // textMap checks keys against the first pattern and values against the second. The entries come
  // back in document order, not sorted, so zeta stays first.
  OrderedMap<std::string> map = JsonNode::root(doc, "")["m"].textMap(patterns::identifier, patterns::bundlePath);
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map[0].first, "zeta");
  EXPECT_EQ(map[1].first, "alpha");
  EXPECT_EQ(map[2].first, "mid");
}

}  // namespace
}  // namespace nook
