// The time-zone database's table of zone locations (zone.tab, zone1970.tab): one row per zone
// with the coordinates of its principal city, which is where "my own sky" puts the sun and the
// moon. The system's file is read elsewhere; this only parses its text, so nothing here opens a
// file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/world_definition.h"

namespace nook {

struct ZoneRow {
  std::string zone;  // the IANA name, "Asia/Tokyo"
  double latitude = 0;
  double longitude = 0;
};

// An ISO 6709 position as the table writes it, ±DDMM±DDDMM or ±DDMMSS±DDDMMSS, in degrees
// (north and east positive), without a name; none when it is not of that form or out of range.
std::optional<Location> parseIso6709(std::string_view text);

// The rows of a table's text: lines of tab-separated codes, coordinates, zone name and an
// optional comment. Comment lines ('#'), blank lines and malformed lines are skipped.
std::vector<ZoneRow> parseZoneTable(std::string_view text);

// The location of a zone by its exact name, the first row that has it; none for names the table
// lacks, which include UTC and the other zones that stand for no place.
std::optional<Location> zoneLocation(std::span<const ZoneRow> table, std::string_view zone);

// The zone a name stands for by the database's link lines, as its compiled source tzdata.zi
// writes them ("L Asia/Tokyo Japan": the name Japan links to Asia/Tokyo), followed to the end
// of a chain; the name itself when no line links it (or when the links go round in a circle).
std::string followZoneLinks(std::string_view linkLines, std::string_view zone);

// The city a zone is named after, from its last part: "America/Argentina/Buenos_Aires" gives
// "Buenos Aires".
std::string zoneCity(std::string_view zone);

}  // namespace nook
