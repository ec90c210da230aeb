// Proleptic Gregorian calendar arithmetic on UTC instants (milliseconds since 1970), exact for
// instants before 1970 too. Months out of 1..12 and days past a month's end roll over, so that
// 29 February of a non-leap year is 1 March.
#pragma once

#include <cstdint>

namespace nook {

struct UtcDate {
  std::int64_t year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

// Days since 1970-01-01 of a calendar date.
std::int64_t daysFromCivil(std::int64_t year, int month, int day);
// Whole days since 1970-01-01 of an instant (floored, so before 1970 too).
std::int64_t dayNumber(double instant);
UtcDate utcDate(double instant);
// Milliseconds since UTC midnight of the instant's day, 0 (inclusive) to 86400000 (exclusive).
double timeOfDay(double instant);
// UTC midnight of a calendar date, in milliseconds.
double utcMidnight(std::int64_t year, int month, int day);

}  // namespace nook
