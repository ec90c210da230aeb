// Which season is in force on a date, and the date that lies in a chosen season. Seasons follow
// the UTC calendar date; the southern half of the world lives half a year (182 days) ahead.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "content/world_definition.h"

namespace nook {

// Added to the instant on the southern half before the calendar is read: 182 days.
inline constexpr double southernShiftMs = 15724800000;

// Days from 1 January to month/day in the non-leap year 2001 (1 January 0, 31 December 364);
// 29 February counts as 1 March.
int dayOfYear2001(int month, int day);

struct MonthDay {
  int month = 1;
  int day = 1;
};

// A season's "MM-DD" start; a missing or zero month or day counts as 1.
MonthDay parseMonthDay(std::string_view from);

// The season in force at the instant, or null for an empty list.
const SeasonDefinition* seasonAt(double instant, double latitude, std::span<const SeasonDefinition> seasons);

// An instant in the season `name` at the same point of its cycle: the instant itself when that
// season already holds or when no season has that name.
double seasonCalendar(double instant, double latitude, std::span<const SeasonDefinition> seasons,
                      std::string_view name);

const SeasonDefinition* findSeason(std::span<const SeasonDefinition> seasons, std::string_view name);

}  // namespace nook
