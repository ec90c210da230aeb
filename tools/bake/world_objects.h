// The street outside the window, in world axes (x west, y down, z south; with
// the room facing south from the world's origin they coincide with room axes):
// the street below the window, two rows of houses across it whose fronts light
// their windows at night, and three street trees.
#pragma once

#include "tools/bake/bake_context.h"

namespace nook::bake {

// The pavement's height below the window (room y grows downward); the tree in front of the
// window stands on it too.
inline constexpr double kStreet = 236;

Json worldObjects(const Paints& paints, TextureSet& textures);

}  // namespace nook::bake
