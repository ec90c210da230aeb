// Every text the user sees, looked up by a dotted key ("ui.lights") in the current locale's
// message table, then in "en-US", then answered with the key itself. Two texts are built in so
// a failed start can be reported before any content has loaded. The locale is chosen from the
// device's preferred languages against the locales the bundle offers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/local_text.h"
#include "content/ordered_map.h"
#include "core/json.h"

namespace nook::ui {

inline constexpr std::string_view fallbackLocale = "en-US";

// Named placeholder values: {value} in a text is replaced by the entry "value".
using TextValues = std::map<std::string, std::string, std::less<>>;

// The bundle locale for the device's preferred codes, most preferred first: for each preferred
// code in turn, the bundle code equal to it, else the first bundle code with the same language
// part (text before the first hyphen, lower-cased). None when no preferred code matches.
std::optional<std::string> chooseLocale(const std::vector<std::string>& preferred,
                                        const std::vector<std::string>& bundle);

class Localisation {
 public:
  // "en-US" with only the built-in texts.
  Localisation();

  // Installs a successfully loaded bundle's tables (locale tag -> validated text tree), each
  // merged over the built-ins of its locale with the file winning per top-level key, and
  // chooses the locale from `preferred`, "en-US" when nothing matches. Tables of an earlier
  // bundle are dropped.
  void install(const OrderedMap<Json>& messages, const std::vector<std::string>& preferred);

  // The text at `key` with its placeholders filled from `values`; placeholders without a value
  // stay as written. Falls back to "en-US", then to the key itself.
  std::string t(std::string_view key, const TextValues& values = {}) const;
  // Whether the current locale or "en-US" has a text (not a nested group) at `key`.
  bool has(std::string_view key) const;
  std::string textOr(std::string_view key, std::string_view fallback) const;
  // A content text in the current locale, else "en-US", else empty.
  std::string localised(const LocalText& text) const;
  // The content's own label when it has one, else textOr(key, fallback).
  std::string labelOf(const std::optional<LocalText>& text, std::string_view key, std::string_view fallback) const;

  const std::string& currentLocale() const { return locale_; }

 private:
  const std::string* leaf(std::string_view locale, std::string_view key) const;

  std::string locale_{fallbackLocale};
  std::map<std::string, Json, std::less<>> tables_;
};

// Replaces each {name} of `text` whose name has a value; one pass, so values are never
// themselves searched for placeholders.
std::string fillPlaceholders(std::string_view text, const TextValues& values);

}  // namespace nook::ui
