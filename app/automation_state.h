// The automation snapshot (`state`), built at the border from the typed read-outs of the root
// view (boot phase, speech line), the open room (view, lamps, season, weather, cat; angles in
// degrees) and the interface (where its pieces are on screen, and its records). Every field is
// present from the start; what does not exist yet is null.
#pragma once

#include "boot/root_view.h"
#include "core/json.h"
#include "interface/game_interface.h"

namespace nook {

// `interface` is null when the program runs without one (no font could be loaded).
Json automationState(const RootView& view, const GameInterface* interface);

// The cat as inspection reports it: routine, surface, step (type and activity), activity,
// pos, heading, energy.
Json catJson(const CatSnapshot& cat);

}  // namespace nook
