// Content texts and locale message trees.
#include "content/local_text.h"

#include <gtest/gtest.h>

#include "content/json_check.h"
#include "content/locale_tree.h"
#include "content_test_support.h"

namespace nook {
namespace {

using testing::failureOf;

LocalText textOf(const char* json) {
  Json value = Json::parse(json);
  return parseLocalText(JsonNode::root(value, "t.json"));
}

TEST(LocalText, ResolvesCurrentLocaleThenEnglishThenEmpty) {
  LocalText plain = textOf(R"("Desk lamp")");
  // A plain string is the text for every locale.
  EXPECT_EQ(plain.in("de-DE"), "Desk lamp");
  LocalText versions = textOf(R"({"en-US":"Desk lamp","de-DE":"Schreibtischlampe"})");
  EXPECT_EQ(versions.in("de-DE"), "Schreibtischlampe");
  // A locale with no version of its own falls back to en-US.
  EXPECT_EQ(versions.in("fr-FR"), "Desk lamp");
  // Parsing insists on en-US, so a text lacking it can only be built directly. Resolving it for a
  // locale it lacks gives an empty string.
  LocalText noEnglish{{}, {{"de-DE", "Lampe"}}};  // only reachable when built in code
  EXPECT_EQ(noEnglish.in("fr-FR"), "");
}

TEST(LocalText, Rules) {
  EXPECT_EQ(failureOf([] { textOf(R"({"de-DE":"Lampe"})"); }), "t.json: a text needs its en-US version");
  EXPECT_EQ(failureOf([] { textOf(R"("")"); }), "t.json: must not be empty");
  EXPECT_EQ(failureOf([] { textOf(R"({"en-US":""})"); }), "t.json: en-US: must not be empty");
  // Each key of the map is checked as a locale tag, and the message names the offending key.
  EXPECT_EQ(failureOf([] { textOf(R"({"en-US":"a","english":"b"})"); }),
            "t.json: english: key must match ^[a-z]{2}-[A-Z]{2}$");
  EXPECT_EQ(failureOf([] { textOf("3"); }), "t.json: must be a text or a map of locale tags to texts");
}

TEST(LocaleTree, TextsAndNestedGroupsOnly) {
  struct Case {
    const char* tree;
    const char* failure;
  };
  const Case cases[] = {
      {R"({"ui":{"lights":"Lights","percent":"{value}%"},"language":{"name":"English"}})", "no failure"},
      {R"({"ui":{"lights":""}})", "locales/en-us.json: ui.lights: must not be empty"},
      {R"({"ui":{"":"x"}})", "locales/en-us.json: ui.: keys must not be empty"},
      {R"({"ui":{"count":3}})", "locales/en-us.json: ui.count: must be a text or a group of texts"},
      {R"({"ui":["a"]})", "locales/en-us.json: ui: must be a text or a group of texts"},
      {R"(["ui"])", "locales/en-us.json: must be an object"},
  };
  for (const Case& c : cases) {
    Json tree = Json::parse(c.tree);
    EXPECT_EQ(failureOf([&] { validateLocaleTree(tree, "locales/en-us.json"); }), c.failure) << c.tree;
  }
  Json nested = Json::object();
  Json* at = &nested;
  // Each step assigns a new object under "g" and moves the pointer into it, giving 100 nested
  // groups. Only the "is nested too deeply" substring is checked, not the full path.
  for (int i = 0; i < 100; ++i) at = &((*at)["g"] = Json::object());
  EXPECT_NE(failureOf([&] { validateLocaleTree(nested, "x.json"); }).find("is nested too deeply"), std::string::npos);
}

}  // namespace
}  // namespace nook
