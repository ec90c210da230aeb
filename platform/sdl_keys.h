// SDL key codes as DOM key names ("Escape", "ArrowLeft", "a", "A", " ").
#pragma once

#include <SDL.h>
#include <string>

namespace nook::platform {

// The empty text for keys the front end has no name for.
std::string domKeyName(SDL_Keycode key, bool shift);

}  // namespace nook::platform
