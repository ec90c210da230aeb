// The clock and date texts of the info card through ICU: the locale's own patterns and hour
// cycle, in the device's or a named time zone.
#include <array>
#include <cstdio>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "interface/info_record.h"

namespace nook {

namespace {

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

// The instant formatted by the locale's best pattern for an ICU skeleton. The hour field keeps
// the skeleton's length ("jj": two digits) in whichever hour cycle the locale prefers.
std::string formatSkeleton(double instantMs, std::string_view locale, std::string_view timeZone, const char* skeleton) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale where =
      icu::Locale::forLanguageTag(icu::StringPiece(locale.data(), int32_t(locale.size())), status);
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

}  // namespace nook
