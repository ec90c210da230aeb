/*
 * Tracks the swing angle of each switch that has a turn. Angles start from the saved switch states
 * or the definition defaults, aimSwitch changes a target, and stepSwitchTurns moves each angle at
 * a constant rate and reports the ones that arrive.
 */
#include "view/switch_turns.h"

#include <cmath>

namespace nook::view {

std::vector<SwitchTurnState> initialSwitchTurns(const RoomDefinition& room, const OrderedMap<bool>& switchStates) {
  std::vector<SwitchTurnState> out;
  for (const auto& [id, definition] : room.switches) {
    if (!definition.turn) continue;
    const bool* state = findIn(switchStates, id);
    // A stored state overrides the definition's default.
    const bool on = state ? *state : definition.on;
    const double angle = on ? definition.turn->angle : 0;
    out.push_back({id, definition.objects, *definition.turn, angle, angle});
  }
  return out;
}

bool aimSwitch(std::vector<SwitchTurnState>& turns, const std::string& id, bool on) {
  for (SwitchTurnState& s : turns)
    if (s.id == id) {
      s.target = on ? s.turn.angle : 0;
      return true;
    }
  return false;
}

std::vector<const SwitchTurnState*> stepSwitchTurns(std::vector<SwitchTurnState>& turns, double dt) {
  std::vector<const SwitchTurnState*> arrived;
  for (SwitchTurnState& s : turns) {
    if (s.angle == s.target) continue;
    // The rate is the full turn angle over its seconds; for example, 90° over 0.5 s with dt 0.016
    // gives a step of 2.88°.
    const double step = std::abs(s.turn.angle) / s.turn.seconds * dt;
    const double remaining = s.target - s.angle;
    // Snapping once within one step lands exactly on the target, so each arrival is reported once
    // and later steps skip it.
    if (std::abs(remaining) <= step) {
      s.angle = s.target;
      // Pointers into turns, valid only until that vector is resized.
      arrived.push_back(&s);
    } else {
      s.angle += remaining > 0 ? step : -step;
    }
  }
  return arrived;
}

}  // namespace nook::view
