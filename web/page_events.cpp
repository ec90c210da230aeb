// The page's DOM events, handed in by page/nook-page.js in logical (CSS) pixels of the canvas.
#include <emscripten.h>

#include "web/web_surface.h"

using nook::platform::Event;

extern "C" {

// phase: 0 down, 1 move, 2 up, 3 cancel; touch: 1 for a touch or pen contact.
EMSCRIPTEN_KEEPALIVE void nook_pointer(int phase, double x, double y, int touch, double id) {
  nook::platform::PointerEvent event;
  event.phase = static_cast<nook::platform::PointerPhase>(phase);
  event.x = x;
  event.y = y;
  event.kind = touch ? nook::platform::PointerKind::touch : nook::platform::PointerKind::mouse;
  event.id = static_cast<long long>(id);
  nook::web::queueEvent(event);
}

EMSCRIPTEN_KEEPALIVE void nook_wheel(double x, double y, double delta) {
  nook::web::queueEvent(nook::platform::WheelEvent{x, y, delta});
}

EMSCRIPTEN_KEEPALIVE void nook_key(const char* key, int shift) {
  nook::web::queueEvent(nook::platform::KeyEvent{key, shift != 0});
}

EMSCRIPTEN_KEEPALIVE void nook_resize(int width, int height) {
  nook::web::queueEvent(nook::platform::ResizeEvent{{width, height}});
}

EMSCRIPTEN_KEEPALIVE void nook_visibility(int visible) {
  nook::web::queueEvent(nook::platform::VisibilityEvent{visible != 0});
}

// The document entered or left full screen, by the page's request or the browser's own (Escape).
EMSCRIPTEN_KEEPALIVE void nook_fullscreen(int on) { nook::web::queueEvent(nook::platform::FullscreenEvent{on != 0}); }
}
