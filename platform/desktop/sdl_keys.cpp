/*
 * Names SDL key codes in the DOM's key-name style. A table covers the editing, arrow, modifier and
 * function keys, and the character itself covers printable ASCII codes, with Shift capitalising
 * letters only.
 */
#include "platform/sdl_keys.h"

#include <cctype>

namespace nook::platform {

namespace {

struct NamedKey {
  SDL_Keycode code;
  const char* name;
};

// Several codes share a name: the left and right modifiers, and the main and keypad Enter.
constexpr NamedKey namedKeys[] = {
    {SDLK_ESCAPE, "Escape"},
    {SDLK_TAB, "Tab"},
    {SDLK_RETURN, "Enter"},
    {SDLK_KP_ENTER, "Enter"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_DELETE, "Delete"},
    {SDLK_INSERT, "Insert"},
    {SDLK_LEFT, "ArrowLeft"},
    {SDLK_RIGHT, "ArrowRight"},
    {SDLK_UP, "ArrowUp"},
    {SDLK_DOWN, "ArrowDown"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "PageUp"},
    {SDLK_PAGEDOWN, "PageDown"},
    {SDLK_LSHIFT, "Shift"},
    {SDLK_RSHIFT, "Shift"},
    {SDLK_LCTRL, "Control"},
    {SDLK_RCTRL, "Control"},
    {SDLK_LALT, "Alt"},
    {SDLK_RALT, "Alt"},
    {SDLK_LGUI, "Meta"},
    {SDLK_RGUI, "Meta"},
    {SDLK_CAPSLOCK, "CapsLock"},
    {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},
    {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},
    {SDLK_F11, "F11"},
    {SDLK_F12, "F12"},
};

}  // namespace

std::string domKeyName(SDL_Keycode key, bool shift) {
  // The table is searched before the printable range, so its entries decide.
  for (const auto& named : namedKeys)
    if (named.code == key) return named.name;
  // Printable keys report their character; Shift makes letters capitals. Other shifted
  // symbols depend on the keyboard layout and keep their unshifted character.
  if (key >= 32 && key < 127) {
    const char c = static_cast<char>(key);
    // Example: 'a' with Shift gives "A", while '1' with Shift stays "1".
    return std::string(1, shift ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
  }
  // Any code outside the table and the printable range gets an empty name, and the window drops
  // key events with one.
  return {};
}

}  // namespace nook::platform
