/*
 * Reads the device's zone and, when it has one, looks up its location in the system zone table;
 * only the "mine" choice uses that place.
 */
#include "interface/sky_place.h"

#include "environment/zone_table.h"
#include "platform/device_zone.h"

namespace nook {

OwnPlace ownPlace() {
  OwnPlace own{platform::deviceTimeZone(), std::nullopt};
  if (!own.zone.empty()) own.location = zoneLocation(parseZoneTable(platform::zoneTableText()), own.zone);
  return own;
}

std::optional<Location> skyPlaceFor(std::string_view choice, const OwnPlace& own) {
  if (choice != "mine") return std::nullopt;
  return own.location;
}

}  // namespace nook
