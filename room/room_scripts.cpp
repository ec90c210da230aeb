// The script interpreter and the trigger handling of the root view.
#include "room/room_scripts.h"

#include <algorithm>
#include <stdexcept>

#include "host/host.h"

namespace nook {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void addOnce(std::vector<std::string>& list, const std::string& id) {
  // Flags and items stay free of duplicates: setting a flag twice keeps one copy.
  if (!contains(list, id)) list.push_back(id);
}

void removeAll(std::vector<std::string>& list, const std::string& id) {
  // This removes every copy of the id, and does nothing if it is absent.
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

bool holds(const ScriptCondition& condition, const SaveState& save) {
  switch (condition.kind) {
    case ConditionKind::flag: return contains(save.flags, condition.id);
    case ConditionKind::notFlag: return !contains(save.flags, condition.id);
    case ConditionKind::has: return contains(save.items, condition.id);
  }
  // Reached only for a kind the switch does not list; such a condition never holds.
  return false;
}

void apply(const ScriptAction& action, ScriptRun& run) {
  switch (action.kind) {
    // A line is only recorded here; the caller decides how to show it.
    case ActionKind::say: run.events.push_back({ScriptOutput::Kind::say, action.text, {}}); break;
    case ActionKind::set: addOnce(run.save.flags, action.id); break;
    case ActionKind::unset: removeAll(run.save.flags, action.id); break;
    case ActionKind::give: addOnce(run.save.items, action.id); break;
    case ActionKind::take: removeAll(run.save.items, action.id); break;
    case ActionKind::gotoRoom:
      // A room change does not end the run: later actions and scripts still apply to the save.
      run.save.room = action.id;
      run.events.push_back({ScriptOutput::Kind::gotoRoom, {}, action.id});
      break;
  }
}

bool answers(const RoomScript& script, const Trigger& trigger) {
  if (script.on != trigger.on) return false;
  // Enter triggers match every enter script of the room, whatever its target; a click must also
  // name the script's target.
  return trigger.on == ScriptEvent::enter || script.target == trigger.target;
}

}  // namespace

ScriptRun runScripts(const RoomDefinition& room, const Trigger& trigger, SaveState save) {
  ScriptRun run{std::move(save), {}};
  for (const RoomScript& script : room.scripts) {
    if (!answers(script, trigger)) continue;
    const bool allHold = std::all_of(script.conditions.begin(), script.conditions.end(),
                                     [&](const ScriptCondition& c) { return holds(c, run.save); });
    if (!allHold) continue;
    for (const ScriptAction& action : script.actions) apply(action, run);
  }
  return run;
}

RoomScripts::RoomScripts(const OrderedMap<RoomDefinition>& rooms, Host& host, SaveState save, RoomScriptHooks hooks)
    : rooms_(rooms), host_(host), save_(std::move(save)), hooks_(std::move(hooks)) {}

void RoomScripts::handle(const Trigger& trigger, int depth) {
  const RoomDefinition* room = findIn(rooms_, save_.room);
  // A save naming a room the bundle lacks makes the trigger do nothing.
  if (!room) return;
  // The run works on a copy, so a refused run leaves `save_` as it was.
  ScriptRun run = runScripts(*room, trigger, save_);
  const bool roomChanged = run.save.room != save_.room;
  // A save naming a room the content lacks would strand the player there and be thrown away at
  // the next start with every flag and item, so such a run is refused whole before any effect.
  if (roomChanged && !findIn(rooms_, run.save.room))
    throw std::runtime_error("a script of room \"" + save_.room + "\" goes to the room \"" + run.save.room +
                             "\", which the content does not have");
  save_ = std::move(run.save);
  for (const ScriptOutput& event : run.events)
    if (event.kind == ScriptOutput::Kind::say && hooks_.say) hooks_.say(event.text);
  // The room opens after its lines are said and before the save is written.
  if (roomChanged && hooks_.openRoom) hooks_.openRoom(save_.room);
  // "saved" is emitted only when writeSave reports success.
  if (writeSave(host_, save_) && hooks_.emit)
    hooks_.emit(Signal{{"kind", "saved"}, {"flags", save_.flags}, {"items", save_.items}});
  // Starting at depth 0 with a limit of 8, chained enter runs reach depths 1 through 8, so at most
  // eight follow one trigger.
  if (roomChanged && depth < chainLimit) handle(Trigger::enter(), depth + 1);
}

}  // namespace nook
