/*
 * Converts between UTC milliseconds and proleptic Gregorian dates through whole days since
 * 1970-01-01. daysFromCivil and utcDate invert each other on 400-year eras of 146097 days, and
 * every division rounds down, so dates before 1970 work.
 */
#include "environment/utc_date.h"

#include <cmath>

namespace nook {

namespace {

constexpr double msPerCalendarDay = 86400000;

// Rounds toward negative infinity: floorDiv(-1, 12) is -1 where plain division gives 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

// The era-based algorithm on years that begin on 1 March, so the leap day is the year's last.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
  // Month 13 becomes January of the next year and month 0 December of the one before; a day past
  // the month's end just adds to the count.
  year += floorDiv(month - 1, 12);
  const std::int64_t m = month - 1 - floorDiv(month - 1, 12) * 12 + 1;  // 1..12
  const std::int64_t y = m <= 2 ? year - 1 : year;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Flooring puts instant -1 on day -1, 31 December 1969, and timeOfDay then gives it 86399999.
std::int64_t dayNumber(double instant) { return static_cast<std::int64_t>(std::floor(instant / msPerCalendarDay)); }

UtcDate utcDate(double instant) {
  const std::int64_t z = dayNumber(instant) + 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return UtcDate{year, month, day};
}

double timeOfDay(double instant) { return instant - static_cast<double>(dayNumber(instant)) * msPerCalendarDay; }

double utcMidnight(std::int64_t year, int month, int day) {
  return static_cast<double>(daysFromCivil(year, month, day)) * msPerCalendarDay;
}

}  // namespace nook
