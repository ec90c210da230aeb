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
#include "content/cat_tuning.h"
#include "content/game_definition.h"
#include "content/ordered_map.h"
#include "content/palette.h"
#include "content/room_definition.h"
#include "content/texture_image.h"
#include "content/world_definition.h"

namespace nook {

class ContentCache;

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

struct LoadedContent {
  BundleManifest manifest;
  GameDefinition game;
  Palette palette;
  std::optional<CatTuning> cat;                  // none when the game names no cat file
  std::optional<WorldDefinition> world;          // none when the game names no world file
  OrderedMap<Json> messages;                     // locale tag -> validated text tree, game order
  std::map<std::string, TextureImage> textures;  // bundle path -> image, every "texture" file
  OrderedMap<RoomDefinition> rooms;              // room id -> room, in the game's order
  // Any file of the bundle by path; fails with "<path> is not on this device".
  std::function<std::string(std::string_view path)> read;
};

// Reads, validates and decodes the whole bundle. The first failure (in the order: entry,
// palette, cat, world, locales, rooms, textures) fails the load with its message.
LoadedContent load(const BundleManifest& manifest, const BundleFiles& files);

}  // namespace nook
