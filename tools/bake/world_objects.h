// The street outside the window, in world axes (x west, y down, z south; with
// the room facing south from the world's origin they coincide with room axes):
// the street below the window, two rows of houses across it whose fronts light
// their windows at night, and three street trees.
#pragma once

#include "tools/bake/bake_context.h"

namespace nook::bake {

Json worldObjects(const Paints& paints, TextureSet& textures);

}  // namespace nook::bake
