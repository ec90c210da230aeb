// The builder of the program's rooms and the environment a room defines for itself.
#include "room/room_assembly.h"

#include <stdexcept>

#include "content/bundle_loader.h"
#include "room/assembled_room.h"

namespace nook {

AssembledRoomBuilder::AssembledRoomBuilder(SignalBus& bus, EventLoop& loop, platform::Surface& surface, Clock instant,
                                           render::ScreenRecord* screen)
    : bus_(bus), loop_(loop), surface_(surface), instant_(std::move(instant)), screen_(screen) {}

std::unique_ptr<Room> AssembledRoomBuilder::build(RoomOrder order) {
  const RoomDefinition* room = findIn(order.content->rooms, order.roomId);
  if (!room) throw std::runtime_error("room " + order.roomId + " is missing");
  return std::make_unique<AssembledRoom>(std::move(order), *room,
                                         RoomServices{bus_, loop_, surface_, instant_, screen_});
}

EnvSnapshot roomDefinedEnvironment(const LoadedContent& content, const std::string& roomId) {
  EnvSnapshot env;
  const RoomDefinition* room = findIn(content.rooms, roomId);
  if (!room) return env;
  for (const auto& [id, light] : room->lights) env.lights.emplace_back(id, light.on);
  if (!room->switches.empty()) {
    OrderedMap<bool> switches;
    for (const auto& [id, definition] : room->switches) switches.emplace_back(id, definition.on);
    env.switches = std::move(switches);
  }
  return env;
}

}  // namespace nook
