// Loading a bundle: every file it names is read (from the cache, else from the built-in
// assets), checked against its SHA-256, parsed and validated, and every texture decoded.
// The result is everything the game shows. Blocking; run it on a worker thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/bundle_manifest.h"
#include "content/game_definition.h"
#include "content/ordered_map.h"
#include "content/room_definition.h"
#include "content/texture_image.h"

namespace nook {

class ContentCache;
struct Palette;
struct CatTuning;
struct WorldDefinition;

// The host's embedded asset lookup by absolute path ("/bundle/" + sha256); none when absent.
using AssetReader = std::function<std::optional<std::string>(std::string_view path)>;

// Where bundle files come from: the cache's record if there is one, else the built-in asset.
struct BundleFiles {
  std::shared_ptr<ContentCache> cache;  // may be null; cache failures count as "not cached"
  AssetReader builtIn;
};

// The bytes of the file with this SHA-256. A file in neither place fails with
// "/bundle/<sha256>: 404", as a fetch of the missing asset would.
std::string readBundleBytes(const BundleFiles& files, std::string_view sha256);

// Parsers of the formats whose records other modules of content/ own. Each validates the
// decoded file and returns its record; a parser that is not set leaves the record null and
// only the decoded document is kept. The loader stays the one place that knows the order.
struct FormatParsers {
  std::function<std::shared_ptr<const Palette>(const Json& value, std::string_view file)> palette;
  std::function<std::shared_ptr<const CatTuning>(const Json& value, std::string_view file)> cat;
  std::function<std::shared_ptr<const WorldDefinition>(const Json& value, std::string_view file)> world;
};

struct LoadedContent {
  BundleManifest manifest;
  GameDefinition game;
  std::shared_ptr<const Palette> palette;
  std::shared_ptr<const CatTuning> cat;        // null without a cat file (or parser)
  std::shared_ptr<const WorldDefinition> world;  // null without a world file (or parser)
  // The decoded documents of those three files (null JSON where the game names none).
  Json paletteDocument;
  Json catDocument;
  Json worldDocument;
  OrderedMap<Json> messages;                   // locale tag -> validated text tree, game order
  std::map<std::string, TextureImage> textures;  // bundle path -> image, every "texture" file
  OrderedMap<RoomDefinition> rooms;            // room id -> room, in the game's order
  // Any file of the bundle by path; fails with "<path> is not on this device".
  std::function<std::string(std::string_view path)> read;
};

// Reads, validates and decodes the whole bundle. The first failure (in the order: entry,
// palette, cat, world, locales, rooms, textures) fails the load with its message.
LoadedContent load(const BundleManifest& manifest, const BundleFiles& files, const FormatParsers& parsers = {});

}  // namespace nook
