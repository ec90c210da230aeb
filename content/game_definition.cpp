// Reading and validating the game definition.
#include "content/game_definition.h"

#include "content/json_check.h"

namespace nook {

// Checks that the root is an object and format is 1, then reads each field, failing through
// JsonNode on the first bad one; optional fields are read only when present.
GameDefinition parseGameDefinition(const Json& value, std::string_view file) {
  JsonNode node = JsonNode::root(value, file);
  node.object();
  GameDefinition game;
  if (node["format"].number() != 1) node["format"].fail("must be 1");
  game.title = node["title"].text();
  JsonNode resolution = node["resolution"];
  resolution.object();
  // Both sides are bounded by 64 and 640.
  game.resolution.width = static_cast<int>(resolution["width"].integer(64, 640));
  game.resolution.height = static_cast<int>(resolution["height"].integer(64, 640));
  game.palette = node["palette"].text(patterns::bundlePath);
  if (JsonNode cat = node["cat"]; cat.present()) game.cat = cat.text(patterns::bundlePath);
  if (JsonNode locales = node["locales"]; locales.present()) {
    game.locales = locales.textMap(patterns::localeTag, patterns::bundlePath);
    // An absent locales leaves the map empty; a present one must name en-US.
    if (!findIn(game.locales, "en-US")) locales.fail("the locales need en-US");
  }
  if (JsonNode world = node["world"]; world.present()) game.world = world.text(patterns::bundlePath);
  game.startRoom = node["startRoom"].text(patterns::identifier);
  JsonNode catRoom = node["catRoom"];
  // Without catRoom the cat starts in startRoom.
  game.catRoom = catRoom.present() ? catRoom.text(patterns::identifier) : game.startRoom;
  game.rooms = node["rooms"].textMap(patterns::identifier, patterns::bundlePath);
  return game;
}

}  // namespace nook
