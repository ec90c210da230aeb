// A zone's city in the user's language through ICU's exemplar city names.
#include <memory>

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>
#include <unicode/unistr.h>

#include "environment/zone_table.h"
#include "interface/sky_place.h"

namespace nook {

std::string zonePlaceName(std::string_view zone, std::string_view locale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale where =
      icu::Locale::forLanguageTag(icu::StringPiece(locale.data(), int32_t(locale.size())), status);
  const icu::UnicodeString id = icu::UnicodeString::fromUTF8(icu::StringPiece(zone.data(), int32_t(zone.size())));
  // ICU names its exemplar cities by its own canonical ids, which keep some older names.
  icu::UnicodeString canonical;
  icu::TimeZone::getCanonicalID(id, canonical, status);
  std::unique_ptr<icu::TimeZoneNames> names(U_SUCCESS(status) ? icu::TimeZoneNames::createInstance(where, status)
                                                              : nullptr);
  if (U_SUCCESS(status) && names) {
    icu::UnicodeString city;
    names->getExemplarLocationName(canonical, city);
    if (!city.isBogus() && !city.isEmpty()) {
      std::string text;
      city.toUTF8String(text);
      return text;
    }
  }
  return zoneCity(zone);
}

}  // namespace nook
