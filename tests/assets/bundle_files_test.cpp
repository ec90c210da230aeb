// The baked bundle as a whole: the manifest tells the truth about every file,
// the program's own loader accepts it, the textures hold palette data only, and
// baking again gives the same bytes.
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "baked_assets.h"
#include "content/bundle_loader.h"
#include "content/bundle_manifest.h"
#include "content/texture_image.h"

namespace nook::test {
namespace {

std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string text;
  static const char* const hex = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

TEST(BakedBundle, ManifestListsEveryFileWithItsTrueHashAndSize) {
  const Json& files = bakedManifest().at("files");
  std::set<std::string> names;
  int json = 0;
  for (const Json& file : files) {
    const std::string sha = file.at("sha256");
    const std::string bytes = readBytes(assetRoot() / "bundle" / sha);
    EXPECT_EQ(sha256Hex(bytes), sha) << file.at("path");
    EXPECT_EQ(file.at("size").get<std::size_t>(), bytes.size()) << file.at("path");
    names.insert(sha);
    json += file.at("kind") == "json";
  }
  EXPECT_EQ(json, 14);  // the game, the palette, the cat, the world, the room and nine locales
  // Nothing else lies in the bundle directory: every file there is listed.
  std::size_t onDisk = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assetRoot() / "bundle"))
    if (entry.path().filename() != "manifest.json") {
      ++onDisk;
      EXPECT_TRUE(names.count(entry.path().filename().string())) << entry.path();
    }
  EXPECT_EQ(onDisk, names.size());
}

TEST(BakedBundle, LoadsThroughTheContentLoader) {
  const BundleManifest manifest = parseBundleManifest(bakedManifest(), "manifest.json");
  BundleFiles files;
  files.builtIn = [](std::string_view path) -> std::optional<std::string> {
    const std::filesystem::path file = assetRoot() / std::string(path.substr(1));
    if (!std::filesystem::exists(file)) return std::nullopt;
    return readBytes(file);
  };
  const LoadedContent content = load(manifest, files);
  EXPECT_EQ(content.game.title, "Nook");
  EXPECT_EQ(content.palette.bases.size(), 87u);
  ASSERT_TRUE(content.cat.has_value());
  ASSERT_TRUE(content.world.has_value());
  EXPECT_EQ(content.world->objects.size(), 25u);
  ASSERT_EQ(content.rooms.size(), 1u);
  EXPECT_FALSE(content.textures.empty());
}

TEST(BakedBundle, TexturesHoldOnlyPaletteData) {
  const Json palette = bakedJson("palette.json");
  int litWindow = -1;
  for (std::size_t i = 0; i < palette.at("bases").size(); ++i)
    if (palette.at("bases")[i].at("name") == "litWindow") litWindow = static_cast<int>(i);
  for (const Json& file : bakedManifest().at("files")) {
    if (file.at("kind") != "texture") continue;
    const std::string path = file.at("path");
    const TextureImage image = decodePng(bakedFile(path), path);
    for (std::size_t p = 0; p < image.rgba.size(); p += 4) {
      const int base = image.rgba[p];
      const int window = image.rgba[p + 1];
      const int alpha = image.rgba[p + 3];
      ASSERT_TRUE(alpha == 0 || alpha == 255) << path;
      if (alpha == 0) continue;
      ASSERT_LT(base, 87) << path;
      ASSERT_EQ(image.rgba[p + 2], 0) << path;
      if (base == litWindow)
        ASSERT_GT(window, 0) << path;
      else
        ASSERT_EQ(window, 0) << path;
    }
  }
}

TEST(BakedBundle, BakingAgainGivesTheSameBytes) {
  // A folder of this run's own: another checkout's tests may bake beside it at the same time.
  const std::filesystem::path again =
      std::filesystem::temp_directory_path() / ("nook-bake-again-" + std::to_string(getpid()));
  std::filesystem::remove_all(again);
  const std::string command =
      std::string(NOOK_BINARY_DIR) + "/bin/nook_bake " + NOOK_SOURCE_DIR + "/assets " + again.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::size_t compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(again)) {
    if (!entry.is_regular_file()) continue;
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), again);
    EXPECT_EQ(readBytes(entry.path()), readBytes(assetRoot() / relative)) << relative;
    ++compared;
  }
  EXPECT_EQ(compared, bakedManifest().at("files").size() + 2);  // the manifest and the music as well
  std::filesystem::remove_all(again);
}

}  // namespace
}  // namespace nook::test
