// The page's surface: the WebGL 2 context of the canvas "#screen", sized to its element at the
// device-pixel ratio, with the page's pointer, wheel, key, resize and visibility events. The
// page's own script (page/nook-page.js) listens to the DOM and hands each event in through the
// exported functions of web_events.cpp; the frames run on requestAnimationFrame, which the
// browser pauses while the page is hidden.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace nook::web {

// Creates the WebGL 2 context and makes it current. Throws std::runtime_error when the browser
// offers no WebGL 2.
std::unique_ptr<platform::Surface> openPageSurface();

// Queues one event for the surface's next pollEvents (the page's listeners call this).
void queueEvent(platform::Event event);

}  // namespace nook::web
