// A zone's city on the page: the browser's Intl names zones only by their time ("Japan Time"),
// never by their city, so the city comes from the zone's name ("Buenos Aires").
#include "environment/zone_table.h"
#include "interface/sky_place.h"

namespace nook {

std::string zonePlaceName(std::string_view zone, std::string_view) { return zoneCity(zone); }

}  // namespace nook
