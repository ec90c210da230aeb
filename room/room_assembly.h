// Builds the pieces of one open room from the loaded content: the renderer over the room's
// meshes, the viewer (view, walking, seats, focus, writing), the switch turns, the environment
// and, in the cat's room, the cat. The pieces are tied together here and nowhere else: the
// frame loop sees only the RoomParts this answers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/event_loop.h"
#include "core/signal_bus.h"
#include "environment/environment.h"
#include "platform/platform.h"
#include "render/screen_record.h"
#include "room/room_parts.h"

namespace nook {

struct LoadedContent;

struct RoomAssemblyInputs {
  std::shared_ptr<const LoadedContent> content;
  std::string roomId;
  EnvSnapshot initial;  // the time stage with the lamp and switch states to start with
  std::function<void(const std::string& target)> onClick;
  SignalBus* bus = nullptr;
  EventLoop* loop = nullptr;             // the tap timer, event times
  platform::Surface* surface = nullptr;  // the framebuffer the room's picture is shown in
  Clock instant;                         // the real wall clock, ms since 1970
  // What the surface still holds between frames; none shows the whole picture every frame.
  render::ScreenRecord* screen = nullptr;
};

// The initial environment of a room from its own definition: night, each lamp as the room
// defines it, and the switches' own states when the room has any.
EnvSnapshot roomDefinedEnvironment(const LoadedContent& content, const std::string& roomId);

// Throws "room <id> is missing" when the content has no such room, and the renderer's and the
// cat's errors. Needs the surface's GL context current.
RoomParts assembleRoom(RoomAssemblyInputs inputs);

}  // namespace nook
