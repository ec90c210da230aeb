/*
 * Parses the time-zone location table and resolves names to places. parseZoneTable splits the text
 * into lines and tab fields and keeps each row whose second field reads as an ISO 6709 position;
 * zoneLocation finds a zone's row and names its city; followZoneLinks walks link lines from an
 * alias to the zone it stands for. Parsing works on string views over the caller's text, advancing
 * them rather than copying.
 */
#include "environment/zone_table.h"

#include <algorithm>
#include <cctype>

namespace nook {

namespace {

// A signed angle of `degreeDigits` degree digits followed by minutes and, when the field is two
// digits longer, seconds. Advances `text` past it.
std::optional<double> angle(std::string_view& text, std::size_t degreeDigits, double limit) {
  // A leading sign is required; without one the text is not an angle.
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const double sign = text[0] == '-' ? -1 : 1;
  std::size_t digits = 1;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  // The count started at 1 to step past the sign, so the decrement leaves the number of digits.
  // The loop stops at the first non-digit, which for a latitude is the longitude's sign.
  --digits;
  // For a latitude (2 degree digits), only 4 or 6 digits fit: +3540 is 35 degrees 40 minutes, and
  // +354030 adds 30 seconds.
  if (digits != degreeDigits + 2 && digits != degreeDigits + 4) return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) value = value * 10 + (text[1 + from + i] - '0');
    return value;
  };
  const int whole = number(0, degreeDigits);
  const int minutes = number(degreeDigits, 2);
  const int seconds = digits == degreeDigits + 4 ? number(degreeDigits + 2, 2) : 0;
  // The text moves past the field before the range checks, so even a rejected angle consumes it;
  // parseIso6709 then drops the whole position.
  text.remove_prefix(1 + digits);
  if (minutes >= 60 || seconds >= 60) return std::nullopt;
  // +3540 gives 35 + 40/60 = 35.667; a latitude above 90 or a longitude above 180 is rejected.
  const double value = whole + minutes / 60.0 + seconds / 3600.0;
  if (value > limit) return std::nullopt;
  return sign * value;
}

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t tab = line.find('\t');
    out.push_back(line.substr(0, tab));
    // A line with no tab gives one field, and two tabs in a row give an empty field.
    if (tab == std::string_view::npos) return out;
    line.remove_prefix(tab + 1);
  }
}

}  // namespace

std::optional<Location> parseIso6709(std::string_view text) {
  const std::optional<double> latitude = angle(text, 2, 90);
  if (!latitude) return std::nullopt;
  const std::optional<double> longitude = angle(text, 3, 180);
  // Any text left after the longitude rejects the whole position.
  if (!longitude || !text.empty()) return std::nullopt;
  return Location{{}, *latitude, *longitude};
}

std::vector<ZoneRow> parseZoneTable(std::string_view text) {
  std::vector<ZoneRow> rows;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A trailing carriage return is stripped, so lines ending in CR LF parse the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> parts = fields(line);
    // A row needs at least its codes, coordinates and a non-empty zone name; further fields are
    // ignored.
    if (parts.size() < 3 || parts[2].empty()) continue;
    const std::optional<Location> at = parseIso6709(parts[1]);
    if (at) rows.push_back(ZoneRow{std::string(parts[2]), at->latitude, at->longitude});
  }
  return rows;
}

std::optional<Location> zoneLocation(std::span<const ZoneRow> table, std::string_view zone) {
  const auto row = std::find_if(table.begin(), table.end(), [&](const ZoneRow& r) { return r.zone == zone; });
  if (row == table.end()) return std::nullopt;
  return Location{zoneCity(zone), row->latitude, row->longitude};
}

std::string followZoneLinks(std::string_view linkLines, std::string_view zone) {
  std::string name(zone);
  // Each step moves along one link, so more steps than lines means a circle.
  const std::size_t lines = static_cast<std::size_t>(std::count(linkLines.begin(), linkLines.end(), '\n')) + 1;
  for (std::size_t step = 0; step < lines; ++step) {
    std::optional<std::string_view> target;
    // Each step scans the lines from the start and takes the first link whose alias is the current
    // name.
    for (std::string_view text = linkLines; !text.empty() && !target;) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!line.starts_with("L ")) continue;
      line.remove_prefix(2);
      const std::size_t space = line.find(' ');
      // Link lines read "L target alias": the alias follows the space, and the target before it
      // becomes the next name.
      if (space == std::string_view::npos || line.substr(space + 1) != name) continue;
      target = line.substr(0, space);
    }
    if (!target) return name;
    name = std::string(*target);
  }
  // Running out of steps means the links form a circle, so the original name is returned, not the
  // last one reached.
  return std::string(zone);
}

std::string zoneCity(std::string_view zone) {
  // Only the part after the last slash counts; a name without a slash is used whole.
  const std::size_t slash = zone.rfind('/');
  std::string city(slash == std::string_view::npos ? zone : zone.substr(slash + 1));
  std::replace(city.begin(), city.end(), '_', ' ');
  return city;
}

}  // namespace nook
