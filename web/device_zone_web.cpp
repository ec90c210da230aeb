// The device's time zone as the browser resolves it, and the time-zone database's tables as the
// page build packs them with the program (/zoneinfo, taken from the build machine's tzdata): the
// browser names some zones by older names that the tables know only through a link.
#include <fstream>
#include <sstream>

#include "environment/zone_table.h"
#include "platform/device_zone.h"
#include "web/page_calls.h"

namespace nook::platform {

namespace {

std::string packedFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string deviceTimeZone() { return followZoneLinks(packedFile("/zoneinfo/links"), web::page::timeZone()); }

std::string zoneTableText() {
  std::string text = packedFile("/zoneinfo/zone.tab");
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text + packedFile("/zoneinfo/zone1970.tab");
}

}  // namespace nook::platform
