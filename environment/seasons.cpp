/*
 * Works out which configured season is in force at an instant, and moves a date into a pinned
 * season. Season starts are read as a two-digit month and day at positions 0 and 3, then turned
 * into a day of 2001, a common year, for comparison. At southern latitudes `seasonAt` moves the
 * instant by `southernShiftMs` before the lookup. `seasonCalendar` places the instant's day of the
 * year within the named season's span.
 */
#include "environment/seasons.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/numbers.h"
#include "environment/utc_date.h"

namespace nook {

namespace {

constexpr double oneDayMs = 86400000;

int twoDigits(std::string_view text, std::size_t at) {
  // Text that is too short or not made of digits yields 0, which `parseMonthDay` then replaces
  // with 1.
  if (text.size() < at + 2) return 0;
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  return (a - '0') * 10 + (b - '0');
}

int startDay(const SeasonDefinition& season) {
  const MonthDay md = parseMonthDay(season.from);
  return dayOfYear2001(md.month, md.day);
}

}  // namespace

int dayOfYear2001(int month, int day) {
  // Days since 1 January 2001: 01-01 gives 0 and 03-01 gives 59.
  return static_cast<int>(daysFromCivil(2001, month, day) - daysFromCivil(2001, 1, 1));
}

MonthDay parseMonthDay(std::string_view from) {
  const int month = twoDigits(from, 0);
  const int day = twoDigits(from, 3);
  // A zero or unreadable month or day falls back to 1, so "xx-15" becomes January 15.
  return MonthDay{month > 0 ? month : 1, day > 0 ? day : 1};
}

// The last season (in a stable sort by start day) that began on or before the day; when none
// began yet this year, the one that began last in the previous year. Ties go to the later entry.
const SeasonDefinition* seasonAt(double instant, double latitude, std::span<const SeasonDefinition> seasons) {
  if (seasons.empty()) return nullptr;
  const UtcDate date = utcDate(latitude < 0 ? instant + southernShiftMs : instant);
  const int today = dayOfYear2001(date.month, date.day);

  const SeasonDefinition* begun = nullptr;
  const SeasonDefinition* latest = nullptr;
  int begunStart = 0;
  int latestStart = 0;
  for (const SeasonDefinition& season : seasons) {
    const int start = startDay(season);
    // Using >= means the later entry wins a tie on the same start day.
    if (start <= today && (!begun || start >= begunStart)) {
      begun = &season;
      begunStart = start;
    }
    if (!latest || start >= latestStart) {
      latest = &season;
      latestStart = start;
    }
  }
  // Example: with seasons starting 03-01 and 09-01, January 15 has no season begun yet, so the
  // 09-01 season carries over.
  return begun ? begun : latest;
}

const SeasonDefinition* findSeason(std::span<const SeasonDefinition> seasons, std::string_view name) {
  for (const SeasonDefinition& season : seasons) {
    if (season.name == name) return &season;
  }
  return nullptr;
}

double seasonCalendar(double instant, double latitude, std::span<const SeasonDefinition> seasons,
                      std::string_view name) {
  const SeasonDefinition* current = seasonAt(instant, latitude, seasons);
  // When the named season is already in force, or no season has that name, the real instant is
  // returned unchanged.
  if (current && current->name == name) return instant;
  if (!findSeason(seasons, name)) return instant;

  std::vector<std::size_t> order(seasons.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return startDay(seasons[a]) < startDay(seasons[b]); });
  std::size_t at = 0;
  while (seasons[order[at]].name != name) ++at;
  const SeasonDefinition& season = seasons[order[at]];
  const SeasonDefinition& next = seasons[order[(at + 1) % order.size()]];

  const std::int64_t year = utcDate(instant).year;
  const MonthDay from = parseMonthDay(season.from);
  const MonthDay to = parseMonthDay(next.from);
  const double start = utcMidnight(year, from.month, from.day);
  // When the next start is not after this one, the span runs into the next year: 12-01 to 03-01 is
  // 90 days when February has 28.
  const double end = utcMidnight(startDay(next) > startDay(season) ? year : year + 1, to.month, to.day);
  std::int64_t length = static_cast<std::int64_t>(roundHalfUp((end - start) / oneDayMs));
  // The length is 0 when the next start falls on the same day, for example when there is only one
  // season, so a whole year is used instead.
  if (length == 0) length = 365;

  // `k` is the 0-based day of the year, and its remainder cycles through the season: day 200 in a
  // 90-day season becomes day 20 of it.
  const std::int64_t k = dayNumber(instant) - daysFromCivil(year, 1, 1);
  const std::int64_t shift = latitude < 0 ? 182 : 0;
  // Month-days past December (only their form is validated) can put the next start before this
  // one; the cycle length then counts as its size.
  const std::int64_t within = k % (length < 0 ? -length : length);
  // In the south, 182 days are subtracted; the time of day is kept from the real instant.
  return start + static_cast<double>(within - shift) * oneDayMs + timeOfDay(instant);
}

}  // namespace nook
