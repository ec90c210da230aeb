// The info card's clock and date through the browser's Intl.DateTimeFormat: the locale's own
// patterns and hour cycle, in the device's or a named time zone (an unknown one counts as UTC).
#include <cstdlib>
#include <emscripten.h>

#include "interface/info_record.h"

// clang-format off
// kind 0: hour and minute; 1: short weekday, day and short month; 2: "yyyy-mm-dd".
EM_JS(char*, js_format_instant, (double instant, const char* locale, const char* zone, int kind), {
  const options = [{hour: "2-digit", minute: "2-digit"}, {weekday: "short", month: "short", day: "numeric"},
                   {year: "numeric", month: "2-digit", day: "2-digit"}][kind];
  const zoneName = UTF8ToString(zone);
  let format;
  try {
    format = new Intl.DateTimeFormat(kind == 2 ? "en-US" : (UTF8ToString(locale) || undefined),
                                     Object.assign({timeZone: zoneName || undefined}, options));
  } catch (e) {
    try {
      format = new Intl.DateTimeFormat(kind == 2 ? "en-US" : "en-US", Object.assign({timeZone: "UTC"}, options));
    } catch (e2) { return nookPage.text(""); }
  }
  let text;
  if (kind == 2) {
    const parts = {};
    for (const part of format.formatToParts(new Date(instant))) parts[part.type] = part.value;
    text = parts.year.padStart(4, "0") + "-" + parts.month + "-" + parts.day;
  } else {
    text = format.format(new Date(instant)).split(String.fromCharCode(0x202f)).join(" ");
  }
  return nookPage.text(text);
});
// clang-format on

namespace nook {

namespace {

std::string formatInstant(double instantMs, std::string_view locale, std::string_view timeZone, int kind) {
  char* text = js_format_instant(instantMs, std::string(locale).c_str(), std::string(timeZone).c_str(), kind);
  if (!text) return {};
  std::string copy(text);
  std::free(text);
  return copy;
}

}  // namespace

std::string clockText(double instantMs, std::string_view locale, std::string_view timeZone) {
  return formatInstant(instantMs, locale, timeZone, 0);
}

std::string dateText(double instantMs, std::string_view locale, std::string_view timeZone) {
  return formatInstant(instantMs, locale, timeZone, 1);
}

std::string localDateKey(double instantMs, std::string_view timeZone) {
  return formatInstant(instantMs, "", timeZone, 2);
}

}  // namespace nook
