// The time-zone database's table of zone locations: ISO 6709 positions, the table's lines, and
// a zone looked up to its place or to nothing (the room's own place is then used).
#include "environment/zone_table.h"

#include <gtest/gtest.h>

namespace nook {
namespace {

// A few lines as zone1970.tab writes them, with its comment lines, a country list, a position
// with seconds and rows with and without a comment.
constexpr std::string_view fixture =
    "# tzdb timezone descriptions\n"
    "#\n"
    "#country-\n"
    "#codes\tcoordinates\tTZ\tcomments\n"
    "AR\t-3436-05827\tAmerica/Argentina/Buenos_Aires\tBuenos Aires (BA, CF)\n"
    "AU\t-3352+15113\tAustralia/Sydney\tNew South Wales (most areas)\n"
    "DE,DK,NO,SE,SJ\t+5230+01322\tEurope/Berlin\tmost of Germany\n"
    "JP,AU\t+353916+1394441\tAsia/Tokyo\tEyre Bird Observatory\n"
    "\n"
    "IN\t+2232+08822\tAsia/Kolkata\n";

TEST(Iso6709, DegreesMinutesAndSeconds) {
  struct Case {
    std::string_view text;
    double latitude;
    double longitude;
  };
  const Case cases[] = {
      {"+5230+01322", 52 + 30 / 60.0, 13 + 22 / 60.0},
      {"-3436-05827", -(34 + 36 / 60.0), -(58 + 27 / 60.0)},
      {"+353916+1394441", 35 + 39 / 60.0 + 16 / 3600.0, 139 + 44 / 60.0 + 41 / 3600.0},
      {"-9000+18000", -90, 180},
      {"+0000-00001", 0, -1 / 60.0},
  };
  for (const Case& c : cases) {
    const std::optional<Location> at = parseIso6709(c.text);
    ASSERT_TRUE(at) << c.text;
    EXPECT_DOUBLE_EQ(at->latitude, c.latitude) << c.text;
    EXPECT_DOUBLE_EQ(at->longitude, c.longitude) << c.text;
  }
}

TEST(Iso6709, AnythingElseIsNoPosition) {
  for (std::string_view text :
       {"", "+5230", "5230+01322", "+523+01322", "+5230+0132", "+52300+01322", "+5260+01322", "+523060+0132260",
        "+9001+00000", "+0000+18001", "+5230+01322 ", "+5230+01322+1", "+52a0+01322", "+5230 +01322", "-3436-05827-"})
    EXPECT_FALSE(parseIso6709(text)) << '"' << text << '"';
}

TEST(ZoneTable, RowsSkipCommentsBlankAndBrokenLines) {
  const std::string text = std::string(fixture) +
                           "XX\t+5230\tBroken/Position\n"           // no longitude
                           "XX\t+5230+01322\n"                      // no zone name
                           "XX\t+5230+01322\t\tno name\n"           // an empty zone name
                           "NL\t+5222+00454\tEurope/Amsterdam\r\n"  // written on another system
                           "GB\t+513030-0000731\tEurope/London";    // no newline at the end
  const std::vector<ZoneRow> rows = parseZoneTable(text);
  std::vector<std::string> names;
  for (const ZoneRow& row : rows) names.push_back(row.zone);
  EXPECT_EQ(names, (std::vector<std::string>{"America/Argentina/Buenos_Aires", "Australia/Sydney", "Europe/Berlin",
                                             "Asia/Tokyo", "Asia/Kolkata", "Europe/Amsterdam", "Europe/London"}));
  EXPECT_NEAR(rows.back().longitude, -(7 / 60.0 + 31 / 3600.0), 1e-12);
}

TEST(ZoneTable, ZonesToTheirPlaceOrToNone) {
  const std::vector<ZoneRow> table = parseZoneTable(fixture);
  struct Case {
    std::string_view zone;
    std::optional<Location> place;  // none: the room's own location is used
  };
  const Case cases[] = {
      {"Europe/Berlin", Location{"Berlin", 52.5, 13 + 22 / 60.0}},
      {"Asia/Tokyo", Location{"Tokyo", 35 + 39 / 60.0 + 16 / 3600.0, 139 + 44 / 60.0 + 41 / 3600.0}},
      {"America/Argentina/Buenos_Aires", Location{"Buenos Aires", -34.6, -(58 + 27 / 60.0)}},
      {"Australia/Sydney", Location{"Sydney", -(33 + 52 / 60.0), 151 + 13 / 60.0}},
      {"Etc/UTC", std::nullopt},
      {"UTC", std::nullopt},
      {"Mars/Olympus_Mons", std::nullopt},
      {"", std::nullopt},
      {"asia/tokyo", std::nullopt},  // names are exact
      {"Tokyo", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Location> place = zoneLocation(table, c.zone);
    ASSERT_EQ(place.has_value(), c.place.has_value()) << c.zone;
    if (!place) continue;
    EXPECT_EQ(place->name, c.place->name) << c.zone;
    EXPECT_NEAR(place->latitude, c.place->latitude, 1e-12) << c.zone;
    EXPECT_NEAR(place->longitude, c.place->longitude, 1e-12) << c.zone;
  }
}

TEST(ZoneTable, TheFirstRowOfAZoneWins) {
  // zone.tab comes before zone1970.tab: where both name a zone, zone.tab's row counts.
  const std::vector<ZoneRow> table = parseZoneTable(
      "DE\t+5230+01322\tEurope/Berlin\n"
      "DE,DK,NO,SE,SJ\t+5900+01000\tEurope/Berlin\n");
  EXPECT_DOUBLE_EQ(zoneLocation(table, "Europe/Berlin")->latitude, 52.5);
}

TEST(ZoneTable, LinksLeadToTheirZone) {
  // As tzdata.zi writes them, among its rule and zone lines; the browser names some zones by
  // their older names (Asia/Calcutta), which the table knows only by the newer.
  constexpr std::string_view links =
      "# version 2025b\n"
      "R Ja 1948 o - May Sa>=1 24 1 D\n"
      "L Asia/Tokyo Japan\n"
      "L Asia/Kolkata Asia/Calcutta\r\n"
      "L Europe/Kyiv Europe/Kiev\n"
      "L Europe/Kiev Europe/Zaporozhye\n"
      "L Etc/A Etc/B\n"
      "L Etc/B Etc/A\n";
  struct Case {
    std::string_view name;
    std::string_view zone;
  };
  const Case cases[] = {
      {"Japan", "Asia/Tokyo"},
      {"Asia/Calcutta", "Asia/Kolkata"},
      {"Europe/Zaporozhye", "Europe/Kyiv"},  // a chain of two links
      {"Asia/Tokyo", "Asia/Tokyo"},          // a zone of its own
      {"Mars/Olympus", "Mars/Olympus"},      // a name the database lacks
      {"Asia/Kolk", "Asia/Kolk"},            // only whole names match
      {"Etc/A", "Etc/A"},                    // a circle ends where it began
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(followZoneLinks(links, c.name), c.zone) << c.name;
  EXPECT_EQ(followZoneLinks("", "Japan"), "Japan");
}

TEST(ZoneTable, TheCityIsTheLastPartOfTheName) {
  EXPECT_EQ(zoneCity("America/Argentina/Buenos_Aires"), "Buenos Aires");
  EXPECT_EQ(zoneCity("America/Port_of_Spain"), "Port of Spain");
  EXPECT_EQ(zoneCity("Asia/Tokyo"), "Tokyo");
  EXPECT_EQ(zoneCity("Japan"), "Japan");
}

}  // namespace
}  // namespace nook
