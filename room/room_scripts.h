// Point-and-click room scripts: on entering a room or tapping a named object, scripts check
// story flags and held items, then say lines, change flags and items or go to another room.
// `runScripts` is the pure interpreter; `RoomScripts` keeps the save record, applies a run's
// effects through its callbacks and writes "nook.save" after every handled trigger.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/room_definition.h"
#include "core/signal_bus.h"
#include "records/save_state.h"

namespace nook {

class Host;

struct Trigger {
  ScriptEvent on = ScriptEvent::enter;
  std::string target;  // the tapped object for click triggers; ignored for enter

  static Trigger enter() { return {ScriptEvent::enter, {}}; }
  static Trigger click(std::string target) { return {ScriptEvent::click, std::move(target)}; }
};

// One effect of a run that the save alone does not show: a line to say, or a room change.
struct ScriptOutput {
  enum class Kind { say, gotoRoom };
  Kind kind = Kind::say;
  LocalText text;    // for say
  std::string room;  // for gotoRoom
};

struct ScriptRun {
  SaveState save;
  std::vector<ScriptOutput> events;
};

// Runs the room's scripts for the trigger in order; each script whose conditions all hold
// against the save as it stands applies its actions, so later scripts see earlier effects.
ScriptRun runScripts(const RoomDefinition& room, const Trigger& trigger, SaveState save);

struct RoomScriptHooks {
  // Shows the line as the speech line (replacing the previous one) and emits "say".
  std::function<void(const LocalText& line)> say;
  // Opens the room; an id the bundle lacks opens nothing.
  std::function<void(const std::string& roomId)> openRoom;
  // Emits a signal on the bus ("saved").
  std::function<void(Signal signal)> emit;
};

class RoomScripts {
 public:
  // A room change through "enter" scripts chains at most this many further "enter" runs.
  static constexpr int chainLimit = 8;

  // `rooms` (the loaded bundle's, which the caller keeps alive) and `host` outlive this object.
  RoomScripts(const OrderedMap<RoomDefinition>& rooms, Host& host, SaveState save, RoomScriptHooks hooks);

  // Runs the current room's scripts for the trigger and applies the effects: the lines are
  // said, a changed room is opened, the save is written ("saved" when the host stored it), and
  // a changed room gets its "enter" trigger. Does nothing when the save's room is not in the
  // bundle. A run that goes to a room the bundle lacks is refused with std::runtime_error
  // before it changes anything. Errors propagate to the caller (a click reports them, the start
  // fails).
  void handle(const Trigger& trigger, int depth = 0);

  const SaveState& save() const { return save_; }

 private:
  const OrderedMap<RoomDefinition>& rooms_;
  Host& host_;
  SaveState save_;
  RoomScriptHooks hooks_;
};

}  // namespace nook
