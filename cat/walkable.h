// The room as the cat walks it: ground heights of the floor (with the rug and the basket) and
// of the named surfaces, and the crawl factor under low ceilings. Room y points down.
#pragma once

#include <string>
#include <string_view>

#include "cat/cat_state.h"
#include "content/cat_tuning.h"

namespace nook {

// Height the body rests on: the basket's cushion, the rug, the floor, or a surface's height.
// Throws CatError "cat surface <name> is missing" for a surface without a height.
double bodyGround(const CatTuning::Places& places, std::string_view surface, double x, double z);
// As bodyGround, except that feet stand on the basket's rim between its inner and outer radius.
double footGround(const CatTuning::Places& places, std::string_view surface, double x, double z);

// 0 in the open, 1 under a low ceiling, rated at five probes along the heading.
double crawlFactor(const CatState& cat, const CatTuning::Places& places);

// Where the cat is, as a person looking at the room would say it: the surface it is on, or on
// the floor "basket", "underBed" (under a low ceiling), "rug" or "floor".
std::string catSpot(const CatState& cat, const CatTuning::Places& places);

}  // namespace nook
