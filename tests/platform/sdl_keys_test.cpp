/*
 * Tests that domKeyName maps an SDL key code and shift state to the key name a web page sees in
 * KeyboardEvent.key, with an empty name for an unmapped key.
 */
#include "platform/sdl_keys.h"

#include <gtest/gtest.h>

namespace nook::platform {
namespace {

TEST(DomKeyName, NamesKeysAsPagesSeeThem) {
  struct Case {
    SDL_Keycode key;
    bool shift;
    const char* name;
  } cases[] = {
      {SDLK_ESCAPE, false, "Escape"},
      {SDLK_TAB, true, "Tab"},
      {SDLK_RETURN, false, "Enter"},
      {SDLK_KP_ENTER, false, "Enter"},
      {SDLK_SPACE, false, " "},
      {SDLK_a, false, "a"},
      {SDLK_a, true, "A"},
      {SDLK_1, false, "1"},
      {SDLK_LEFT, false, "ArrowLeft"},
      {SDLK_F5, false, "F5"},
      {SDLK_VOLUMEUP, false, ""},
  };
  // The key code is streamed as a number to name the failing case.
  for (const auto& c : cases) EXPECT_EQ(domKeyName(c.key, c.shift), c.name) << c.key;
}

}  // namespace
}  // namespace nook::platform
