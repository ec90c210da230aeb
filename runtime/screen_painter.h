// Draws what the root view shows around and over the room: for now the boot colour behind
// everything, so the window never shows anything but #121214 before the room draws.
#pragma once

#include "platform/platform.h"
#include "runtime/game_view.h"

namespace nook {

// Before the room: binds the surface's framebuffer and clears it to the boot colour.
void paintBackground(platform::Surface& surface);

}  // namespace nook
