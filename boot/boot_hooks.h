// What the root view asks of the interface while it boots and opens rooms: the start step's
// preparation of a bundle, the lamps a room opens with, the settings applied once it runs, the
// start of the tips and scripts and where the picture goes. The
// interface attaches itself for as long as it lives; without it the view falls back to the
// bundle's own start room, the room's own lamps and the whole window.
#pragma once

#include <optional>
#include <string>

#include "environment/environment.h"
#include "platform/platform.h"
#include "room/picture_records.h"

namespace nook {

struct BootCandidate;
class RoomRuntime;

class BootHooks {
 public:
  virtual ~BootHooks() = default;

  // The start step's preparation of a loaded bundle (texts, save, settings); answers the room
  // the save is in, which opens first. Throwing fails the candidate.
  virtual std::string prepare(const BootCandidate& candidate) = 0;
  // The time stage with the lamp and switch states the room `roomId` of the prepared bundle
  // opens with; none opens it with the room's own.
  virtual std::optional<EnvSnapshot> roomEnvironment(const std::string& roomId) const = 0;
  // The room `roomId` runs and has not drawn yet: the settings are applied here.
  virtual void roomOpened(RoomRuntime& room, const std::string& roomId) = 0;
  // The first room opened and has not drawn yet: its "enter" scripts run here.
  virtual void entered() = 0;
  // The first room drew its first frame: the store channel, the tips and the review prompt
  // start, so that nothing of them comes before the room is seen.
  virtual void started() = 0;
  // Where the picture goes in a window of this size (logical pixels).
  virtual CanvasRect placeCanvas(platform::Size window, bool landscape) = 0;
};

}  // namespace nook
