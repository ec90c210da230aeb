// Locale choice, lookups with their fallbacks, placeholders and content labels.
#include "ui/localisation.h"

#include <gtest/gtest.h>

#include "core/json.h"

namespace nook::ui {
namespace {
// Preference order outranks exactness: de-AT reaches de-DE by its language part before en-US is
// ever tried. For a single preferred code, an exact match wins. A match by language part takes the
// first bundle entry, so PT-pt gives pt-BR ahead of pt-PT.
TEST(ChooseLocale, ExactCodeThenLanguagePartInPreferenceOrder) {
  struct Case {
    std::vector<std::string> preferred, bundle;
    std::optional<std::string> chosen;
  };
  const Case cases[] = {
      {{"de-AT", "en-GB"}, {"en-US"}, "en-US"},           // through en-GB's language part
      {{"fr-FR"}, {"en-US"}, std::nullopt},               // nothing: the caller falls back to en-US
      {{"en"}, {"en-US"}, "en-US"},                       // a bare language
      {{"de-AT", "en-US"}, {"en-US", "de-DE"}, "de-DE"},  // the first preferred code that matches decides
      {{"pt-PT"}, {"en-US", "pt-BR", "pt-PT"}, "pt-PT"},  // exact wins over the language part
      {{"PT-pt"}, {"en-US", "pt-BR", "pt-PT"}, "pt-BR"},  // exact is case-sensitive, language part is not
  };
  for (const Case& c : cases) EXPECT_EQ(chooseLocale(c.preferred, c.bundle), c.chosen) << c.preferred[0];
}

// English has nested groups and placeholders, while German holds one text only, so German lookups
// exercise the fallback to English.
OrderedMap<Json> englishAndGerman() {
  OrderedMap<Json> messages;
  messages.emplace_back("en-US", Json::parse(R"({
    "ui": {"lights": "Lights", "percent": "{value}%", "close": "Close"},
    "fov": {"standard": "Standard {degrees}°"},
    "now": {"windy": "{weather}, windy", "rain": {"light": "Light rain"}}
  })"));
  messages.emplace_back("de-DE", Json::parse(R"({"ui": {"lights": "Lichter"}})"));
  return messages;
}

// A fresh Localisation already answers in en-US with the built-in status texts, and an unknown key
// comes back unchanged.
TEST(Localisation, BuiltInTextsBeforeAnyContent) {
  const Localisation texts;
  EXPECT_EQ(texts.currentLocale(), "en-US");
  EXPECT_EQ(texts.t("status.failed"), "The game could not start.");
  EXPECT_EQ(texts.t("status.retry"), "Try again");
  EXPECT_EQ(texts.t("ui.lights"), "ui.lights");
}

TEST(Localisation, MissingTextsFallBackToEnglishThenToTheKey) {
  Localisation texts;
  // No bundle is named de-AT, so the language part picks de-DE.
  texts.install(englishAndGerman(), {"de-AT"});
  EXPECT_EQ(texts.currentLocale(), "de-DE");
  EXPECT_EQ(texts.t("ui.lights"), "Lichter");
  // German lacks ui.close, so the English text answers.
  EXPECT_EQ(texts.t("ui.close"), "Close");
  EXPECT_EQ(texts.t("status.retry"), "Try again") << "built-ins stay under the English file";
  EXPECT_EQ(texts.t("ui.nothing"), "ui.nothing");
  EXPECT_EQ(texts.t("now.rain"), "now.rain") << "a group is no text";
  EXPECT_FALSE(texts.has("now.rain"));
  // has is true only for a leaf text, not for a group.
  EXPECT_TRUE(texts.has("now.rain.light"));
  // textOr gives its default only when the key has no text in any layer.
  EXPECT_EQ(texts.textOr("routine.nap", "Nap"), "Nap");
  EXPECT_EQ(texts.textOr("ui.close", "x"), "Close");

  // A second install makes a new choice: fr-FR matches nothing, so the locale returns to en-US.
  texts.install(englishAndGerman(), {"fr-FR"});
  EXPECT_EQ(texts.currentLocale(), "en-US");
  EXPECT_EQ(texts.t("ui.lights"), "Lights");
}

// An English file with a status group drops every built-in status text, not only the one it
// redefines, so status.retry answers with its key.
TEST(Localisation, AFileGroupReplacesTheBuiltInGroupOfTheSameName) {
  OrderedMap<Json> messages;
  messages.emplace_back("en-US", Json::parse(R"({"status": {"failed": "Oh no."}})"));
  Localisation texts;
  texts.install(messages, {"en-US"});
  EXPECT_EQ(texts.t("status.failed"), "Oh no.");
  EXPECT_EQ(texts.t("status.retry"), "status.retry");
}

TEST(Localisation, NamedPlaceholders) {
  Localisation texts;
  texts.install(englishAndGerman(), {"en-US"});
  EXPECT_EQ(texts.t("ui.percent", {{"value", "50"}}), "50%");
  EXPECT_EQ(texts.t("fov.standard", {{"degrees", "77"}}), "Standard 77°");
  EXPECT_EQ(texts.t("now.windy", {{"weather", "Light rain"}}), "Light rain, windy");
  EXPECT_EQ(texts.t("now.windy"), "{weather}, windy") << "a missing value leaves the placeholder";
  // Substitution runs once, left to right. {a} becomes {b} and is not expanded again, and {b}
  // becomes 2. {{a}} keeps its outer braces around the replaced value, and the unclosed {a stays
  // as written.
  EXPECT_EQ(fillPlaceholders("{a}{b} {{a}} {a", {{"a", "{b}"}, {"b", "2"}}), "{b}2 {{b}} {a");
}

TEST(Localisation, ContentLabels) {
  Localisation texts;
  texts.install(englishAndGerman(), {"de-DE"});
  LocalText map;
  map.versions = {{"en-US", "Desk lamp"}, {"de-DE", "Schreibtischlampe"}};
  LocalText englishOnly;
  englishOnly.versions = {{"en-US", "Rug"}};
  // localised takes the current locale's version, then the English one, then the plain text when
  // there are no versions.
  EXPECT_EQ(texts.localised(map), "Schreibtischlampe");
  EXPECT_EQ(texts.localised(englishOnly), "Rug");
  EXPECT_EQ(texts.localised(LocalText{"Plain", {}}), "Plain");
  // labelOf prefers the content's own text, then the key's text, then the given fallback, as
  // light.attic shows.
  EXPECT_EQ(texts.labelOf(map, "light.desk", "desk"), "Schreibtischlampe");
  EXPECT_EQ(texts.labelOf(std::nullopt, "ui.lights", "lights"), "Lichter");
  EXPECT_EQ(texts.labelOf(std::nullopt, "light.attic", "attic"), "attic");
}

}  // namespace
}  // namespace nook::ui
