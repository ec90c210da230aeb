// nook_bake: builds the built-in content and the music track into an asset root.
//
//   nook_bake <assets source dir> <asset root> [--no-music]
//   nook_bake --icons <icon theme dir>
//
// Writes <asset root>/bundle/manifest.json, <asset root>/bundle/<sha256> for every
// bundle file, and <asset root>/assets/lofi.mp3. The output depends only on the
// sources, so two bakes give the same bytes. With --icons it writes the application icon into
// an icon theme folder instead: <dir>/<N>x<N>/apps/me.brindle.nook.png for every size.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "tools/bake/app_icon.h"
#include "tools/bake/bake_context.h"
#include "tools/bake/bundle_writer.h"
#include "tools/bake/lofi_track.h"
#include "tools/bake/room_objects.h"
#include "tools/bake/room_textures.h"
#include "tools/bake/world_objects.h"

namespace nook::bake {

namespace {

Json readJson(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return Json::parse(in);
}

std::vector<BundleEntry> bakeBundle(const std::filesystem::path& source) {
  const std::filesystem::path data = source / "bundle";
  const Json palette = readJson(data / "palette.json");
  const Paints paints(palette);
  TextureSet textures;

  // The room: authored records, then the generated geometry.
  Json room = readJson(data / "rooms" / "nook.json");
  const RoomTextures roomTextures = paintRoomTextures(paints, textures);
  room["objects"] = roomObjects(roomTextures);

  // The world: the generated street first, then the authored seasons, climate and weather.
  Json world = Json{{"objects", worldObjects(paints, textures)}};
  const Json climate = readJson(data / "world.json");
  for (const auto& [key, value] : climate.items()) world[key] = value;

  const Json game = readJson(data / "game.json");
  std::vector<BundleEntry> entries{
      {"cat.json", "json", jsonBytes(readJson(data / "cat.json"))},
      {"game.json", "json", jsonBytes(game)},
      {"palette.json", "json", jsonBytes(palette)},
      {"rooms/nook.json", "json", jsonBytes(room)},
      {"world.json", "json", jsonBytes(world)},
  };
  // Every locale the game names ships with it, so adding a language is one file and one line
  // in game.json.
  for (const auto& [tag, path] : game.at("locales").items()) {
    const std::string file = path.get<std::string>();
    entries.push_back({file, "json", jsonBytes(readJson(data / file))});
  }
  std::sort(entries.begin(), entries.end(), [](const BundleEntry& a, const BundleEntry& b) { return a.path < b.path; });
  std::vector<BakedTexture> images = textures.files();
  std::sort(images.begin(), images.end(), [](const BakedTexture& a, const BakedTexture& b) { return a.path < b.path; });
  for (BakedTexture& image : images) entries.push_back({image.path, "texture", std::move(image.png)});
  return entries;
}

void bakeMusic(const std::filesystem::path& root) {
  const std::vector<std::uint8_t> mp3 = encodeMp3(synthesiseLofi());
  std::filesystem::create_directories(root / "assets");
  std::ofstream out(root / "assets" / "lofi.mp3", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
  if (!out) throw std::runtime_error("could not write the music track");
}

void bakeIcons(const std::filesystem::path& theme) {
  for (int size : appIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = theme / name / "apps";
    std::filesystem::create_directories(folder);
    const std::vector<std::uint8_t> png = appIconPng(size);
    std::ofstream out(folder / "me.brindle.nook.png", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) throw std::runtime_error("could not write the " + name + " icon");
  }
}

}  // namespace

}  // namespace nook::bake

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icons") {
    try {
      nook::bake::bakeIcons(argv[2]);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "nook_bake: %s\n", error.what());
      return 1;
    }
    return 0;
  }
  if (argc < 3 || (argc == 4 && std::string(argv[3]) != "--no-music") || argc > 4) {
    std::fprintf(
        stderr,
        "usage: nook_bake <assets source dir> <asset root> [--no-music]\n       nook_bake --icons <icon theme dir>\n");
    return 2;
  }
  try {
    const std::filesystem::path root = argv[2];
    nook::bake::writeBundle(root, nook::bake::bakeBundle(argv[1]));
    if (argc == 3) nook::bake::bakeMusic(root);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "nook_bake: %s\n", error.what());
    return 1;
  }
  return 0;
}
