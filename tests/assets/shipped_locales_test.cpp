// Every shipped translation against the English texts: the same keys, no more, and the same
// placeholders per key, so no text falls back to English or shows a bare {name}. Other
// languages are reached from regional and bare tags, and the room's spoken lines and the
// built-in failure texts are translated too.
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "baked_assets.h"
#include "ui/boot_texts.h"
#include "ui/localisation.h"

namespace nook::test {
namespace {

// Dotted key -> text, or "<group>" for a nested group (so a text where English has a group, or
// the other way round, shows as a different value rather than a missing key).
void flatten(const Json& node, const std::string& prefix, std::map<std::string, std::string>& out) {
  for (const auto& [key, value] : node.items()) {
    const std::string path = prefix.empty() ? key : prefix + "." + key;
    if (value.is_object()) {
      out[path] = "<group>";
      flatten(value, path, out);
    } else {
      out[path] = value.is_string() ? value.get<std::string>() : value.dump();
    }
  }
}

std::map<std::string, std::string> textsOf(const std::string& bundlePath) {
  std::map<std::string, std::string> texts;
  flatten(bakedJson(bundlePath), "", texts);
  return texts;
}

// The {name} placeholders of a text, sorted, with repeats.
std::multiset<std::string> placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{([^{}]*)\})");
  std::multiset<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) names.insert((*it)[1]);
  return names;
}

std::string listed(const std::multiset<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "{" : ", {") + name + "}";
  return out.empty() ? "none" : out;
}

// Locale tag -> bundle path of every locale the game ships.
std::map<std::string, std::string> shippedLocales() {
  const Json game = bakedJson("game.json");
  std::map<std::string, std::string> locales;
  for (const auto& [tag, path] : game.at("locales").items()) locales[tag] = path.get<std::string>();
  return locales;
}

TEST(ShippedLocales, TheLanguagesWeTranslate) {
  std::vector<std::string> tags;
  for (const auto& [tag, path] : shippedLocales()) tags.push_back(tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"de-DE", "en-US", "es-ES", "fr-FR", "it-IT", "ja-JP", "nl-NL", "pl-PL",
                                            "pt-BR"}));
}

TEST(ShippedLocales, EveryLocaleHasEveryEnglishKeyAndNoOther) {
  const std::map<std::string, std::string> english = textsOf("locales/en-us.json");
  for (const auto& [tag, path] : shippedLocales()) {
    if (tag == "en-US") continue;
    const std::map<std::string, std::string> texts = textsOf(path);
    for (const auto& [key, text] : english) {
      auto found = texts.find(key);
      if (found == texts.end()) {
        ADD_FAILURE() << tag << " (" << path << ") lacks the key \"" << key << "\"; English: \"" << text << "\"";
      } else if ((text == "<group>") != (found->second == "<group>")) {
        ADD_FAILURE() << tag << " (" << path << "): \"" << key << "\" is " << (text == "<group>" ? "a group" : "a text")
                      << " in English but not there";
      }
    }
    for (const auto& [key, text] : texts)
      if (!english.count(key))
        ADD_FAILURE() << tag << " (" << path << ") has the key \"" << key << "\" that English does not have";
  }
}

TEST(ShippedLocales, EveryTextKeepsTheEnglishPlaceholders) {
  const std::map<std::string, std::string> english = textsOf("locales/en-us.json");
  for (const auto& [tag, path] : shippedLocales()) {
    if (tag == "en-US") continue;
    for (const auto& [key, text] : textsOf(path)) {
      auto original = english.find(key);
      if (original == english.end() || text == "<group>") continue;
      EXPECT_EQ(placeholders(text), placeholders(original->second))
          << tag << " (" << path << ") \"" << key << "\" has the placeholders " << listed(placeholders(text))
          << " where English has " << listed(placeholders(original->second)) << ": \"" << text << "\"";
      EXPECT_FALSE(text.empty()) << tag << " \"" << key << "\" is empty";
    }
  }
}

TEST(ShippedLocales, RegionalAndBareTagsReachTheirLanguage) {
  // In the game's order: a bare or regional tag takes the first locale of its language.
  const Json game = bakedJson("game.json");
  std::vector<std::string> bundle;
  for (const auto& [tag, path] : game.at("locales").items()) bundle.push_back(tag);
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"de-AT"}, "de-DE"}, {{"de-CH", "en-US"}, "de-DE"},
      {{"fr-CA"}, "fr-FR"}, {{"fr-BE"}, "fr-FR"},
      {{"es-MX"}, "es-ES"}, {{"it-CH"}, "it-IT"},
      {{"nl-BE"}, "nl-NL"}, {{"pl"}, "pl-PL"},
      {{"pt-PT"}, "pt-BR"}, {{"ja"}, "ja-JP"},
      {{"en-GB"}, "en-US"}, {{"sv-SE", "de-DE"}, "de-DE"},
  };
  for (const auto& [preferred, chosen] : cases) EXPECT_EQ(ui::chooseLocale(preferred, bundle), chosen) << preferred[0];
  EXPECT_EQ(ui::chooseLocale({"sv-SE"}, bundle), std::nullopt);  // English then, as the fallback
}

TEST(ShippedLocales, TheRoomsSpokenLinesAreTranslated) {
  const std::map<std::string, std::string> locales = shippedLocales();
  int lines = 0;
  const Json room = bakedJson("rooms/nook.json");
  for (const Json& script : room.at("scripts")) {
    for (const Json& step : script.at("do")) {
      if (!step.contains("say") || !step.at("say").is_object()) continue;
      ++lines;
      for (const auto& [tag, path] : locales)
        EXPECT_TRUE(step.at("say").contains(tag))
            << "the line \"" << step.at("say").value("en-US", "") << "\" has no " << tag << " version";
    }
  }
  EXPECT_GT(lines, 0);
}

// The failure panel shows before any content is read, so its texts are built in: every shipped
// language needs them there too.
TEST(ShippedLocales, EveryLanguageHasItsBuiltInFailureTexts) {
  const std::string english = ui::BootTexts{}.failed;
  for (const auto& [tag, path] : shippedLocales()) {
    if (tag == "en-US") continue;
    EXPECT_NE(ui::bootTextsFor({tag}).failed, english) << tag << " has no built-in failure texts";
  }
}

}  // namespace
}  // namespace nook::test
