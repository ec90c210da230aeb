// The device's time zone by its IANA name, and the time-zone database's tables of zone
// locations, as the system has them. Only the reading is here; the tables are parsed by
// environment/zone_table.h.
#pragma once

#include <string>
#include <string_view>

namespace nook::platform {

// Where the system keeps the time-zone database.
inline constexpr std::string_view zoneInfoFolder = "/usr/share/zoneinfo";

// The zone name that a TZ value, a line of /etc/timezone or the target of the /etc/localtime
// link stands for: ":Asia/Tokyo", "Asia/Tokyo\n" and "/usr/share/zoneinfo/posix/Asia/Tokyo" all
// give "Asia/Tokyo". Anything else comes back trimmed (a POSIX rule such as "JST-9" names no
// place, and no table knows it); empty for an empty or blank setting.
std::string zoneNameOf(std::string_view setting);

// The device's zone: the TZ variable when it is set, else /etc/timezone, else where
// /etc/localtime links to, else ICU's idea of the host's zone. A name that the database keeps
// as a link to another zone ("Japan") is followed to that zone ("Asia/Tokyo"). Empty when
// nothing tells.
std::string deviceTimeZone();

// The text of the database's zone.tab followed by zone1970.tab (the first names more zones and
// each by its own city); empty when the system has neither.
std::string zoneTableText();

}  // namespace nook::platform
