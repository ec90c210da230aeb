// Message tables, locale choice and lookups with their fallbacks.
#include "ui/localisation.h"

#include <cctype>

#include "core/json.h"

namespace nook::ui {

namespace {
// The texts present before any content: only "en-US" has them.
Json builtInMessages(std::string_view locale) {
  // Every other locale starts from an empty object.
  if (locale != fallbackLocale) return Json::object();
  return Json{{"status", {{"failed", "The game could not start."}, {"retry", "Try again"}}}};
}

std::string languagePart(std::string_view code) {
  // For example, "pt-BR" gives "pt". A code without '-' is kept whole, since find gives npos.
  std::string language(code.substr(0, code.find('-')));
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return language;
}

}  // namespace

std::optional<std::string> chooseLocale(const std::vector<std::string>& preferred,
                                        const std::vector<std::string>& bundle) {
  // Within each preferred code an exact match comes before a language match, and only then is the
  // next preference tried. For example, preferred ["fr-CA"] against ["fr-FR", "en-US"] gives
  // "fr-FR".
  for (const std::string& code : preferred) {
    for (const std::string& offered : bundle)
      if (offered == code) return offered;
    const std::string language = languagePart(code);
    for (const std::string& offered : bundle)
      if (languagePart(offered) == language) return offered;
  }
  return std::nullopt;
}

std::string fillPlaceholders(std::string_view text, const TextValues& values) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('{', i);
    // An unmatched '{' or a missing '}' ends the scan, and the rest is appended unchanged below.
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    out.append(text.substr(i, open - i));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (auto it = values.find(name); it != values.end()) {
      out += it->second;
      i = close + 1;
    } else {
      // Keep the brace and look again from the next character, so "{{value}" still fills.
      out += '{';
      i = open + 1;
    }
  }
  out.append(text.substr(i));
  return out;
}

Localisation::Localisation() { tables_.emplace(std::string(fallbackLocale), builtInMessages(fallbackLocale)); }

void Localisation::install(const OrderedMap<Json>& messages, const std::vector<std::string>& preferred) {
  // Every earlier table is dropped. The en-US table is rebuilt first, so it exists even when
  // messages has no en-US entry.
  tables_.clear();
  tables_.emplace(std::string(fallbackLocale), builtInMessages(fallbackLocale));
  std::vector<std::string> codes;
  for (const auto& [locale, tree] : messages) {
    Json table = builtInMessages(locale);
    if (tree.is_object())
      for (auto it = tree.begin(); it != tree.end(); ++it) table[it.key()] = it.value();
    tables_[locale] = std::move(table);
    codes.push_back(locale);
  }
  // When no preference matches, the fallback locale is used.
  locale_ = chooseLocale(preferred, codes).value_or(std::string(fallbackLocale));
}

const std::string* Localisation::leaf(std::string_view locale, std::string_view key) const {
  auto table = tables_.find(locale);
  if (table == tables_.end()) return nullptr;
  const Json* node = &table->second;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = key.find('.', start);
    // A dotted key walks one level per part: "status.retry" finds "status", then "retry" inside
    // it.
    const std::string part(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // A leaf that is not a string counts as missing, so the lookup falls through to the fallback
  // locale. The pointer points into tables_ and holds until the next install().
  return node->is_string() ? node->get_ptr<const std::string*>() : nullptr;
}

std::string Localisation::t(std::string_view key, const TextValues& values) const {
  const std::string* text = leaf(locale_, key);
  if (!text) text = leaf(fallbackLocale, key);
  // A key found in neither table shows as the key itself.
  if (!text) return std::string(key);
  return fillPlaceholders(*text, values);
}

bool Localisation::has(std::string_view key) const {
  return leaf(locale_, key) != nullptr || leaf(fallbackLocale, key) != nullptr;
}

std::string Localisation::textOr(std::string_view key, std::string_view fallback) const {
  // Going through has() means the given fallback replaces the key when no table has it.
  return has(key) ? t(key) : std::string(fallback);
}

std::string Localisation::localised(const LocalText& text) const { return text.in(locale_); }

std::string Localisation::labelOf(const std::optional<LocalText>& text, std::string_view key,
                                  std::string_view fallback) const {
  // A given LocalText wins over the key and its fallback.
  return text ? localised(*text) : textOr(key, fallback);
}

}  // namespace nook::ui
