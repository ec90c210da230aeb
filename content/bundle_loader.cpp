// The bundle loader: files in a fixed order, locales, rooms and textures in parallel.
#include "content/bundle_loader.h"

#include "content/content_cache.h"
#include "content/json_check.h"
#include "content/locale_tree.h"
#include "content/parallel_for.h"
#include "content/sha256.h"

namespace nook {

// The cache is tried first and the built-in assets second. A null cache or an empty builtIn
// function skips that source.
std::string readBundleBytes(const BundleFiles& files, std::string_view sha256) {
  if (files.cache) {
    try {
      if (std::optional<std::string> bytes = files.cache->readFile(sha256)) return std::move(*bytes);
    } catch (const ContentError&) {
      // An unavailable cache only means the built-in copy is used.
    }
  }
  std::string address = "/bundle/" + std::string(sha256);
  if (files.builtIn)
    if (std::optional<std::string> bytes = files.builtIn(address)) return std::move(*bytes);
  // The failure message has the same form as a failed fetch of that address.
  throw ContentError(address + ": 404");
}

namespace {

// Reads a file of `manifest` by path and proves its bytes are the ones the manifest names.
std::string readVerified(const BundleManifest& manifest, const BundleFiles& files, std::string_view path) {
  // Files are looked up by path in the manifest and read by their SHA-256. The check below also
  // applies to cached bytes, so a corrupted cache entry fails the load instead of being used.
  const BundleFile* file = manifest.find(path);
  if (!file) throw ContentError(std::string(path) + " is not on this device");
  std::string bytes = readBundleBytes(files, file->sha256);
  if (sha256Hex(bytes) != file->sha256) throw ContentError(std::string(path) + ": checksum mismatch");
  return bytes;
}

}  // namespace

LoadedContent load(const BundleManifest& manifest, const BundleFiles& files) {
  LoadedContent content;
  content.manifest = manifest;
  // The lambda captures copies of the manifest and the file sources, so content.read still works
  // after this function returns.
  content.read = [manifest, files](std::string_view path) { return readVerified(manifest, files, path); };
  const auto& read = content.read;

  // The entry file is parsed first, because the game definition names the palette, cat, world,
  // locale and room files that follow.
  content.game = parseGameDefinition(parseJsonText(read(manifest.entry), manifest.entry), manifest.entry);
  const GameDefinition& game = content.game;
  content.palette = parsePalette(parseJsonText(read(game.palette), game.palette), game.palette);
  if (game.cat) content.cat = parseCatTuning(parseJsonText(read(*game.cat), *game.cat), *game.cat);
  if (game.world) content.world = parseWorldDefinition(parseJsonText(read(*game.world), *game.world), *game.world);

  // Sized before the parallel loop so that each task writes only its own index. The result keeps
  // the game's order whatever order the tasks finish in.
  content.messages.resize(game.locales.size());
  parallelFor(game.locales.size(), [&](std::size_t i) {
    const auto& [tag, path] = game.locales[i];
    Json tree = parseJsonText(read(path), path);
    validateLocaleTree(tree, path);
    content.messages[i] = {tag, std::move(tree)};
  });

  content.rooms.resize(game.rooms.size());
  parallelFor(game.rooms.size(), [&](std::size_t i) {
    const auto& [id, path] = game.rooms[i];
    content.rooms[i] = {id, parseRoomDefinition(parseJsonText(read(path), path), path)};
  });

  std::vector<const BundleFile*> textures;
  for (const BundleFile& file : manifest.files)
    if (file.kind == "texture") textures.push_back(&file);
  // Textures decode into a separate vector in parallel, then move into the map one at a time, so
  // the map is never written from several threads.
  std::vector<TextureImage> images(textures.size());
  parallelFor(textures.size(),
              [&](std::size_t i) { images[i] = decodePng(read(textures[i]->path), textures[i]->path); });
  for (std::size_t i = 0; i < textures.size(); ++i) content.textures.emplace(textures[i]->path, std::move(images[i]));
  return content;
}

}  // namespace nook
