// Loading a bundle: the files in order, checksums, missing files, PNG decoding.
#include "content/bundle_loader.h"

#include <gtest/gtest.h>

#include "bundle_fixture.h"
#include "content/sha256.h"
#include "content_test_support.h"

namespace nook {
namespace {

using testing::BundleFixture;
using testing::failureOf;

TEST(BundleLoader, LoadsEveryPartOfAValidBundle) {
  BundleFixture fixture;
  // The cache slot is null, so every file comes from the built-in assets.
  LoadedContent content = load(fixture.manifest(), BundleFiles{nullptr, fixture.assets()});
  EXPECT_EQ(content.game.title, "Nook");
  EXPECT_EQ(content.palette.bases.size(), 2u);
  // gameJson has no cat or world entries, so both stay empty.
  EXPECT_FALSE(content.cat);
  EXPECT_FALSE(content.world);
  ASSERT_EQ(content.rooms.size(), 1u);
  EXPECT_EQ(content.rooms[0].first, "nook");
  EXPECT_EQ(content.rooms[0].second.lights[0].first, "desk");
  ASSERT_EQ(content.messages.size(), 1u);
  EXPECT_EQ(content.messages[0].first, "en-US");
  EXPECT_EQ(content.messages[0].second["ui"]["lights"], "Lights");
  EXPECT_EQ(content.read("game.json"), fixture.files["game.json"]);
  // read only serves paths the manifest lists; any other path fails, with the path in the message.
  EXPECT_EQ(failureOf([&] { content.read("music.mp3"); }), "music.mp3 is not on this device");
}

TEST(BundleLoader, TexturesArriveAsStoredWithoutGammaOrPremultiplying) {
  BundleFixture fixture;
  // Palette data: red is a base index, green a window number, alpha coverage.
  std::vector<std::uint8_t> pixels = {86, 0, 0, 255, 61, 104, 0, 100, 3, 0, 0, 0};
  // Writing a gAMA chunk checks that the loader ignores it.
  fixture.files["textures/t000.png"] = testing::encodePng(3, 1, pixels, /*withGamma=*/true);
  LoadedContent content = load(fixture.manifest(), BundleFiles{nullptr, fixture.assets()});
  const TextureImage& image = content.textures.at("textures/t000.png");
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 1);
  EXPECT_EQ(image.rgba, pixels);
}

TEST(BundleLoader, FailuresNameTheFileAndTheReason) {
  struct Case {
    const char* name;
    std::function<void(BundleFixture&)> changeFiles;
    std::function<void(BundleManifest&)> changeManifest;
    std::string failure;
  };
  // fileOf assumes the path is present and dereferences the result of find without checking it.
  auto fileOf = [](BundleManifest& m, const char* path) -> BundleFile& {
    return *std::find_if(m.files.begin(), m.files.end(), [&](const BundleFile& f) { return f.path == path; });
  };
  const std::vector<Case> cases = {
      {"a room the manifest does not list", nullptr,
       [](BundleManifest& m) {
         std::erase_if(m.files, [](const BundleFile& f) { return f.path == "rooms/nook.json"; });
       },
       "rooms/nook.json is not on this device"},
      {"a file in neither the cache nor the built-in assets", nullptr,
       [&](BundleManifest& m) { fileOf(m, "game.json").sha256 = std::string(64, 'e'); },
       "/bundle/" + std::string(64, 'e') + ": 404"},
      {"an invalid room", [](BundleFixture& f) { f.files["rooms/nook.json"] = R"({"id":"nook"})"; }, nullptr,
       "rooms/nook.json: name: is required"},
      {"a broken locale file", [](BundleFixture& f) { f.files["locales/en-us.json"] = R"({"ui":{"x":1}})"; }, nullptr,
       "locales/en-us.json: ui.x: must be a text or a group of texts"},
      {"not JSON", [](BundleFixture& f) { f.files["game.json"] = "{"; }, nullptr, "game.json: is not valid JSON"},
      {"an unreadable texture", [](BundleFixture& f) { f.files["textures/t000.png"] = "not a png"; }, nullptr,
       "textures/t000.png: is not a readable PNG image"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh fixture, so no edit carries over into the next case.
    BundleFixture fixture;
    if (c.changeFiles) c.changeFiles(fixture);
    BundleManifest manifest = fixture.manifest();
    if (c.changeManifest) c.changeManifest(manifest);
    std::string failure = failureOf([&] { load(manifest, BundleFiles{nullptr, fixture.assets()}); });
    // Only the start of the failure is compared, since the loader may add detail after it; the
    // case name labels any mismatch.
    EXPECT_EQ(failure.substr(0, c.failure.size()), c.failure) << c.name;
  }
}

TEST(BundleLoader, BytesThatDoNotMatchTheirHashFailTheLoad) {
  BundleFixture fixture;
  BundleManifest manifest = fixture.manifest();
  std::string paletteAddress = "/bundle/" + manifest.find("palette.json")->sha256;
  AssetReader served = fixture.assets();
  // Forwards every address except the palette's, where one added space keeps the JSON valid but
  // changes its hash; it captures locals by reference, which holds because they outlive the load.
  AssetReader tampered = [&](std::string_view path) -> std::optional<std::string> {
    if (path == paletteAddress) return testing::paletteJson() + " ";
    return served(path);
  };
  EXPECT_EQ(failureOf([&] { load(manifest, BundleFiles{nullptr, tampered}); }), "palette.json: checksum mismatch");
}

}  // namespace
}  // namespace nook
