#include "interface/info_record.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "core/numbers.h"

namespace nook {

namespace {

// The first key of the list that has a text, or none.
std::optional<std::string> firstText(const ui::Localisation& text, const std::vector<std::string>& keys) {
  for (const std::string& key : keys)
    if (text.has(key)) return text.t(key);
  return std::nullopt;
}

std::unique_ptr<icu::TimeZone> zoneFor(std::string_view id) {
  if (id.empty()) return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
  return std::unique_ptr<icu::TimeZone>(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), int32_t(id.size())))));
}

// Newer locale data separates "07:05" from "PM" with a narrow no-break space, which the card's
// font may not draw and the browsers' formatting never showed; an ordinary space reads the same.
std::string withPlainSpaces(std::string text) {
  static constexpr std::string_view narrowNoBreakSpace = "\u202F";
  for (auto at = text.find(narrowNoBreakSpace); at != std::string::npos; at = text.find(narrowNoBreakSpace, at + 1))
    text.replace(at, narrowNoBreakSpace.size(), " ");
  return text;
}

icu::Locale localeOf(std::string_view tag, UErrorCode& status) {
  return icu::Locale::forLanguageTag(icu::StringPiece(tag.data(), int32_t(tag.size())), status);
}

// The instant formatted by the locale's best pattern for an ICU skeleton. The hour field keeps
// the skeleton's length ("jj": two digits) in whichever hour cycle the locale prefers.
std::string formatSkeleton(double instantMs, std::string_view locale, std::string_view timeZone, const char* skeleton) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale where = localeOf(locale, status);
  if (U_FAILURE(status)) return {};
  std::unique_ptr<icu::DateTimePatternGenerator> patterns(icu::DateTimePatternGenerator::createInstance(where, status));
  if (U_FAILURE(status)) return {};
  const icu::UnicodeString pattern =
      patterns->getBestPattern(icu::UnicodeString(skeleton), UDATPG_MATCH_HOUR_FIELD_LENGTH, status);
  icu::SimpleDateFormat format(pattern, where, status);
  if (U_FAILURE(status)) return {};
  format.adoptTimeZone(zoneFor(timeZone).release());
  icu::UnicodeString out;
  format.format(UDate(instantMs), out);
  std::string text;
  out.toUTF8String(text);
  return withPlainSpaces(std::move(text));
}

}  // namespace

namespace {

// The name of what the cat does, as its "cat.doing." key ends, and the names to try after it.
std::vector<std::string> doingNames(const CatState& cat) {
  if (!cat.step) {
    // Between two steps the cat holds the end of the last one: it stands after a move.
    if (cat.prevType == StepType::act) return {"sit"};
    return {"stand", "sit"};
  }
  const PlanStep& step = *cat.step;
  switch (step.type) {
    case StepType::act: return {std::string(actName(step.act)), "sit"};
    case StepType::walk:
      if (cat.crawl >= 0.5) return {"crawl", "walk"};
      return {"walk"};
    case StepType::face: return {"turn"};
    case StepType::spin: return {"circle", "turn"};
    case StepType::jump:
      if (step.pounce) return {"pounce", "jump"};
      return {"jump"};
  }
  return {};
}

}  // namespace

std::string catLine(const ui::Localisation& text, const CatState& cat, std::string_view spot) {
  std::vector<std::string> doingKeys;
  if (cat.step && cat.step->type == StepType::act && cat.step->act == Act::sitStare) {
    doingKeys = {"cat.staring." + std::string(routineName(cat.routine)), "cat.staring.default"};
  } else {
    for (const std::string& name : doingNames(cat)) doingKeys.push_back("cat.doing." + name);
  }
  // A leap is told by where it goes; everything else by where the cat is.
  const bool leaping = cat.step && cat.step->type == StepType::jump && !cat.step->pounce;
  std::vector<std::string> whereKeys;
  if (leaping) {
    whereKeys = {"cat.onto." + cat.step->surface};
  } else {
    whereKeys = {"cat.where." + std::string(spot)};
    if (cat.surface == "floor") whereKeys.push_back("cat.where.floor");
  }
  const std::optional<std::string> doingText = firstText(text, doingKeys);
  if (!doingText) return {};
  const std::optional<std::string> whereText = firstText(text, whereKeys);
  if (!whereText) return *doingText;
  return text.t("cat.line", {{"doing", *doingText}, {"where", *whereText}});
}

std::string formattingLocale(std::string_view textLocale, std::string_view timeLocale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale texts = localeOf(textLocale, status);
  const icu::Locale device = localeOf(timeLocale, status);
  if (U_FAILURE(status) || timeLocale.empty() || *device.getCountry() == '\0') return std::string(textLocale);
  const icu::Locale both(texts.getLanguage(), device.getCountry());
  std::string tag = both.toLanguageTag<std::string>(status);
  if (U_FAILURE(status)) return std::string(textLocale);
  return tag;
}

std::string clockText(double instantMs, std::string_view locale, std::string_view timeZone) {
  return formatSkeleton(instantMs, locale, timeZone, "jjmm");
}

std::string dateText(double instantMs, std::string_view locale, std::string_view timeZone) {
  return formatSkeleton(instantMs, locale, timeZone, "EEEMMMd");
}

std::string localDateKey(double instantMs, std::string_view timeZone) {
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(zoneFor(timeZone).release(), status);
  if (U_FAILURE(status)) return {};
  calendar.setTime(UDate(instantMs), status);
  const int32_t year = calendar.get(UCAL_EXTENDED_YEAR, status);
  const int32_t month = calendar.get(UCAL_MONTH, status) + 1;
  const int32_t day = calendar.get(UCAL_DATE, status);
  if (U_FAILURE(status)) return {};
  std::array<char, 32> key{};
  std::snprintf(key.data(), key.size(), "%04d-%02d-%02d", int(year), int(month), int(day));
  return key.data();
}

std::string temperatureText(const ui::Localisation& text, double degrees) {
  const long long value = static_cast<long long>(roundHalfUp(degrees));
  return text.t("now.temperature", {{"value", std::to_string(value)}});
}

std::string weatherText(const ui::Localisation& text, const WeatherSummary& summary) {
  const std::string word = text.t(summary.key);
  return summary.windy ? text.t("now.windy", {{"weather", word}}) : word;
}

ui::InfoCardData infoRecord(const ui::Localisation& text, const InfoSources& sources) {
  const std::string locale = formattingLocale(text.currentLocale(), sources.timeLocale);
  const WeatherSummary summary = weatherSummary(sources.weather, sources.stage);
  return ui::InfoCardData{clockText(sources.now, locale, sources.timeZone),
                          dateText(sources.calendar, locale, sources.timeZone),
                          temperatureText(text, sources.weather.temperature),
                          weatherText(text, summary),
                          summary.icon,
                          sources.cat ? catLine(text, *sources.cat, sources.catSpot) : std::string()};
}

}  // namespace nook
