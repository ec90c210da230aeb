// The geometry of the room "nook": the shell, the window, the furniture and
// the tree outside the window, as object records of the room file.
//
// The furniture is placed around fixed facts the rest of the program relies on:
// floor y 44, ceiling y -52, walls x -64 / 64, window wall z 100 with the opening
// x -24..8, y -46..16; desk top y 22 (front edge z 82), sill top y 16 (front edge
// z 95), bed top y 23 with its underside at y 36 over x 30..64, z 54..97; rug top
// y 43.4 over x -30..26, z 53..72; the cat basket at (-40, 72) with rim 41 and
// cushion 42.5; lamps at the positions of the room's lights.
#pragma once

#include <vector>

#include "tools/bake/bake_context.h"
#include "tools/bake/room_textures.h"

namespace nook::bake {

// Everything inside the room's walls plus the tree in front of the window.
Json roomObjects(const RoomTextures& textures);

// Parts of one area of the room; roomObjects concatenates them.
void addShell(std::vector<Json>& objects, const RoomTextures& textures);
void addWallDecor(std::vector<Json>& objects, const RoomTextures& textures);
void addDeskCorner(std::vector<Json>& objects, const RoomTextures& textures);
void addSleepingCorner(std::vector<Json>& objects, const RoomTextures& textures);
void addLivingCorner(std::vector<Json>& objects, const RoomTextures& textures);
void addTree(std::vector<Json>& objects);

}  // namespace nook::bake
