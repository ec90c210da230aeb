// Doors and other switch objects that swing: each switch with a turn moves from its current
// angle toward its target at a steady rate and lands exactly on it.
#pragma once

#include <string>
#include <vector>

#include "content/room_definition.h"

namespace nook::view {

struct SwitchTurnState {
  std::string id;
  std::vector<std::string> objects;
  SwitchTurn turn;
  double angle = 0;   // degrees
  double target = 0;  // degrees
};

// Every switch with a turn, in key order, resting at its state's angle.
std::vector<SwitchTurnState> initialSwitchTurns(const RoomDefinition& room, const OrderedMap<bool>& switchStates);

// Sets the target of a switch's turn; false when the switch does not turn.
bool aimSwitch(std::vector<SwitchTurnState>& turns, const std::string& id, bool on);

// Advances every turning switch; returns the ones that reached their targets in this step.
std::vector<const SwitchTurnState*> stepSwitchTurns(std::vector<SwitchTurnState>& turns, double dt);

}  // namespace nook::view
