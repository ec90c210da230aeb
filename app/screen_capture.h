// The whole window as it was last drawn (picture, page and interface), for automation drivers
// that look at the screen as a user would. Reliable on the headless surface only: a real
// window's back buffer is undefined once the frame has been shown.
#pragma once

#include "platform/platform.h"
#include "room/picture_records.h"

namespace nook {

// Needs the surface's GL context current.
RgbaImage captureScreen(platform::Surface& surface);

}  // namespace nook
