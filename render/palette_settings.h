// The palette pass's own values: fixed constants from the palette and the cat's tuning, and
// the ones that follow the environment (deep-shadow level, fog). Plain values, kept apart from
// the pass so the renderer's contract can show them without GL.
#pragma once

namespace nook::render {

// Fixed pass constants and the values that follow the environment.
struct PaletteSettings {
  float edge = 10;  // palette lighting.edge
  float soft = 1;   // the cat's SHADOW.soft
  float deep = 0;   // index of base gap
  float deepBelow = 0.7f;
  float fog = 0;       // the weather's fog
  float fogIndex = 0;  // index of base fog
};

}  // namespace nook::render
