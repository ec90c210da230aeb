// Building the room that opens: the assembled room over the loaded content (room_scene.h draws
// it; assembled_room.h ties its pieces together), made by a builder that the root view asks for
// each room it opens. The view knows only RoomBuilder, so its tests build rooms of their own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/event_loop.h"
#include "core/signal_bus.h"
#include "environment/environment.h"
#include "platform/platform.h"
#include "render/screen_record.h"
#include "room/room.h"

namespace nook {

struct LoadedContent;

// What differs from one room to the next.
struct RoomOrder {
  std::shared_ptr<const LoadedContent> content;
  std::string roomId;
  // The time stage with the lamp and switch states to start with; none: as the room defines
  // them (roomDefinedEnvironment).
  std::optional<EnvSnapshot> initial;
};

class RoomBuilder {
 public:
  virtual ~RoomBuilder() = default;
  // Throws "room <id> is missing" when the content has no such room, and the renderer's and
  // the cat's errors.
  virtual std::unique_ptr<Room> build(RoomOrder order) = 0;
};

// The rooms of the running program, drawn on its surface and announcing on its bus.
class AssembledRoomBuilder final : public RoomBuilder {
 public:
  // `instant` is the real wall clock, ms since 1970; `screen` records what the surface still
  // holds between frames (null: the whole picture is shown every frame). Every reference
  // outlives the builder and the rooms it builds.
  AssembledRoomBuilder(SignalBus& bus, EventLoop& loop, platform::Surface& surface, Clock instant,
                       render::ScreenRecord* screen);
  // Needs the surface's GL context current.
  std::unique_ptr<Room> build(RoomOrder order) override;

 private:
  SignalBus& bus_;
  EventLoop& loop_;
  platform::Surface& surface_;
  Clock instant_;
  render::ScreenRecord* screen_;
};

// The initial environment of a room from its own definition: night, each lamp as the room
// defines it, and the switches' own states when the room has any.
EnvSnapshot roomDefinedEnvironment(const LoadedContent& content, const std::string& roomId);

}  // namespace nook
