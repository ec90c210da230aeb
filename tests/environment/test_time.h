// Instants for the tests, written as UTC calendar times.
#pragma once

#include <cstdint>

#include "environment/utc_date.h"

namespace nook::test {

inline double utc(std::int64_t year, int month, int day, int hour = 0, int minute = 0, double second = 0) {
  return utcMidnight(year, month, day) + ((hour * 60.0 + minute) * 60.0 + second) * 1000.0;
}

inline constexpr double minuteMs = 60000;

}  // namespace nook::test
