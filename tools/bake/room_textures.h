// The room's textures, painted texel by texel in palette colours.
#pragma once

#include <string>

#include "tools/bake/bake_context.h"

namespace nook::bake {

// Bundle paths of the room's textures. Wall images have one texel per room unit
// and run from the ceiling (y -52) to the floor (y 44).
struct RoomTextures {
  std::string wallNarrow;  // 128 wide: window wall and door wall
  std::string wallWide;    // 160 wide: the side walls
  std::string floor;       // planks along z, 128 by 160
  std::string rug;
  std::string curtain;
  std::string quilt;
  std::string spines;
  std::string door;
  std::string deskTop;
  std::string shelfBack;
  std::string pictureCat;
  std::string pictureMeadow;
  std::string picturePortrait;
  std::string pictureSunset;
};

RoomTextures paintRoomTextures(const Paints& paints, TextureSet& textures);

}  // namespace nook::bake
