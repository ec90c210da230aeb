// What a double tap on an object of a room switches: a rule of the room's own data. The first
// lamp in key order whose `switch` is the object, and the first unlocked switch in key order
// that lists the object; either may be none. Locked switches keep the room's state whatever is
// tapped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/room_definition.h"

namespace nook {

struct ObjectControls {
  std::optional<std::string> light;
  std::optional<std::string> switchId;
};

ObjectControls objectControls(const RoomDefinition& room, std::string_view object);

}  // namespace nook
