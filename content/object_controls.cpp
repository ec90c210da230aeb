// The lamp and the switch an object of a room belongs to.
#include "content/object_controls.h"

#include <algorithm>

namespace nook {

ObjectControls objectControls(const RoomDefinition& room, std::string_view object) {
  ObjectControls controls;
  for (const auto& [id, light] : room.lights) {
    if (light.switchId != object) continue;
    controls.light = id;
    break;
  }
  for (const auto& [id, sw] : room.switches) {
    if (sw.locked || std::find(sw.objects.begin(), sw.objects.end(), object) == sw.objects.end()) continue;
    controls.switchId = id;
    break;
  }
  return controls;
}

}  // namespace nook
