/*
 * Checks how a season list maps onto dates. Month-day strings are parsed, days are numbered in the
 * non-leap year 2001, and the season in force is the latest start at or before the date, wrapping
 * to the last season before the first start. A southern latitude reads the opposite season.
 * seasonCalendar moves an instant into a named season, and seasonAt confirms the result landed
 * there.
 */
#include "environment/seasons.h"

#include <string>

#include <gtest/gtest.h>

#include "nook_world.h"
#include "test_time.h"

namespace nook {
namespace {

using test::nookWorld;
using test::utc;

// seasonAt returns a pointer that is null when no season applies, so the helper maps that case to
// "none".
std::string seasonName(double instant, double latitude) {
  const SeasonDefinition* season = seasonAt(instant, latitude, nookWorld().seasons);
  return season ? season->name : "none";
}

TEST(DayOfYear, NonLeapYear2001) {
  struct Case {
    int month, day, doy;
  };
  for (const Case& c :
       {Case{1, 1, 0}, Case{2, 28, 58}, Case{2, 29, 59}, Case{3, 1, 59}, Case{3, 20, 78}, Case{12, 31, 364}}) {
    // Numbering in 2001 gives 29 February the value 59, the same as 1 March, since 2001 has no
    // leap day.
    EXPECT_EQ(dayOfYear2001(c.month, c.day), c.doy) << c.month << "-" << c.day;
  }
}

TEST(MonthDay, MissingPartsCountAsOne) {
  struct Case {
    const char* text;
    int month, day;
  };
  for (const Case& c :
       {Case{"03-20", 3, 20}, Case{"00-00", 1, 1}, Case{"12", 12, 1}, Case{"", 1, 1}, Case{"13-45", 13, 45}}) {
    // Zero or missing parts read as 1, while out-of-range values such as 13-45 pass through as
    // written.
    const MonthDay md = parseMonthDay(c.text);
    EXPECT_EQ(md.month, c.month) << c.text;
    EXPECT_EQ(md.day, c.day) << c.text;
  }
}

TEST(SeasonAt, NorthAndSouthAndBoundaries) {
  struct Case {
    double instant;
    double latitude;
    const char* season;
  };
  const double north = 48.137;
  // Includes an instant before the 1970 epoch. At 23:59 on 19 March it is still winter, because
  // spring starts at midnight on 03-20. At −33 on 10 January the season is summer.
  for (const Case& c : {
           Case{utc(2024, 1, 10), north, "winter"},  // before the first start: last year's last season
           Case{utc(2024, 1, 10), -33, "summer"},
           Case{utc(2024, 3, 19, 23, 59), north, "winter"},
           Case{utc(2024, 3, 20), north, "spring"},
           Case{utc(2024, 2, 29, 12), north, "winter"},
           Case{utc(2024, 7, 15, 12), north, "summer"},
           Case{utc(2024, 10, 10), north, "autumn"},
           Case{utc(2024, 11, 28), north, "winter"},
           Case{utc(2024, 12, 31, 23, 59), north, "winter"},
           Case{utc(1969, 6, 1), north, "summer"},
       }) {
    EXPECT_EQ(seasonName(c.instant, c.latitude), c.season) << c.instant << " " << c.latitude;
  }
}

TEST(SeasonAt, LeapDayCountsAsFirstOfMarch) {
  std::vector<SeasonDefinition> seasons(2);
  seasons[0].from = "01-01";
  seasons[0].name = "early";
  seasons[1].from = "03-01";
  seasons[1].name = "march";
  // Through the 2001 numbering a leap day maps to 59, so it already belongs to a season starting
  // on 03-01.
  EXPECT_EQ(seasonAt(utc(2024, 2, 29), 10, seasons)->name, "march");
  EXPECT_EQ(seasonAt(utc(2024, 2, 28), 10, seasons)->name, "early");
}

TEST(SeasonAt, UnsortedListAndEmptyList) {
  std::vector<SeasonDefinition> seasons(2);
  seasons[0].from = "06-01";
  seasons[0].name = "warm";
  seasons[1].from = "01-01";
  seasons[1].name = "cold";
  // The list need not be sorted, because starts are compared by date, not by position. An empty
  // list yields nullptr.
  EXPECT_EQ(seasonAt(utc(2024, 7, 1), 10, seasons)->name, "warm");
  EXPECT_EQ(seasonAt(utc(2024, 2, 1), 10, seasons)->name, "cold");
  EXPECT_EQ(seasonAt(utc(2024, 2, 1), 10, {}), nullptr);
}

TEST(SeasonCalendar, PinnedSeasonInstants) {
  struct Case {
    double latitude;
    const char* season;
    double expected;
  };
  const double instant = utc(2024, 7, 15, 12);
  for (const Case& c : {Case{48.137, "winter", utc(2025, 2, 20, 12)}, Case{48.137, "spring", utc(2024, 4, 17, 12)},
                        Case{48.137, "summer", instant}, Case{-33, "summer", utc(2023, 12, 30, 12)},
                        Case{48.137, "monsoon", instant}}) {
    // Starting from midday 15 July 2024, the expected instants keep 12:00 UTC and may fall in the
    // next or the previous year. Summer in Munich and the unknown name monsoon both leave the
    // instant unchanged.
    const double at = seasonCalendar(instant, c.latitude, nookWorld().seasons, c.season);
    EXPECT_DOUBLE_EQ(at, c.expected) << c.season << " at " << c.latitude;
  }
}

TEST(SeasonCalendar, ResultLiesInThePinnedSeason) {
  const auto& seasons = nookWorld().seasons;
  for (double latitude : {48.137, -33.0}) {
    for (int month = 1; month <= 12; ++month) {
      const double instant = utc(2024, month, 9, 6);
      for (const SeasonDefinition& season : seasons) {
        // For each season, each month and both hemispheres, the moved instant must read back as
        // that season.
        const double at = seasonCalendar(instant, latitude, seasons, season.name);
        EXPECT_EQ(seasonAt(at, latitude, seasons)->name, season.name) << month << " " << latitude;
      }
    }
  }
}

}  // namespace
}  // namespace nook
