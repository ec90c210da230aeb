// The bundle's entry file ("game.json"): the title, the design resolution and where the
// palette, cat, world, locale and room files of the game are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "content/ordered_map.h"
#include "core/json.h"

namespace nook {
class JsonNode;

struct Resolution {
  int width = 160;  // design pixels, 64 to 640
  int height = 144;
};

struct GameDefinition {
  int format = 1;
  std::string title;
  Resolution resolution;
  std::string palette;              // bundle path
  std::optional<std::string> cat;   // bundle path; none: no cat
  std::string catRoom;              // defaults to startRoom
  OrderedMap<std::string> locales;  // locale tag -> bundle path; empty: no content messages
  std::optional<std::string> world;
  std::string startRoom;
  OrderedMap<std::string> rooms;  // room id -> bundle path, in file order
};

GameDefinition parseGameDefinition(const Json& value, std::string_view file);

}  // namespace nook
