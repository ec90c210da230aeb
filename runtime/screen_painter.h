// Draws what the root view shows around and over the room: for now the window background (the
// boot colour #121214 until the front end sets another) behind everything.
#pragma once

#include "platform/platform.h"
#include "runtime/game_view.h"

namespace nook {

// Before the room: binds the surface's framebuffer and clears it to the window background.
void paintBackground(platform::Surface& surface);

}  // namespace nook
