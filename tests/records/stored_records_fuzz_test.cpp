// Stored records are outside bytes: whatever the store file holds, reading it never throws and
// never stops the start. A seeded random run over mutations of valid records.
#include <random>

#include <gtest/gtest.h>

#include "records/review_prompt.h"
#include "records/save_state.h"
#include "records/settings.h"
#include "records/tips.h"
#include "tests/support/memory_host.h"

namespace nook {
namespace {

// Makes one to four edits at random positions. Each edit inserts a piece, erases as many
// characters as the piece is long (cut short at the end of the text), or replaces one character
// with the piece.
std::string mutate(std::string text, std::mt19937& random) {
  static const std::string pieces[] = {
      "null",       "true",          "[",    "]",    "{",     "}", ",", ":", "\"", "1e999", "-0",
      "\"custom\"", "{\"wind\":{}}", "\xff", "0.67", "[[[]]]"};
  std::uniform_int_distribution<int> kind(0, 2);
  const int edits = std::uniform_int_distribution<int>(1, 4)(random);
  // The loop stops on empty text, because the position range 0 to size minus 1 would wrap around.
  for (int i = 0; i < edits && !text.empty(); ++i) {
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
    const std::string& piece = pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    switch (kind(random)) {
      case 0: text.insert(at, piece); break;
      case 1: text.erase(at, std::min<std::size_t>(piece.size(), text.size() - at)); break;
      default: text.replace(at, 1, piece); break;
    }
  }
  return text;
}

// The bundle has a locked fuse with no on flag, so its switch must read as off whatever the stored
// text says.
TEST(StoredRecords, RandomMutationsNeverThrow) {
  OrderedMap<RoomDefinition> rooms;
  RoomDefinition nook;
  nook.lights.emplace_back("desk", LightDefinition{.switchId = "lamp"});
  nook.switches.emplace_back("fuse", SwitchDefinition{.objects = {"fuse"}, .locked = true});
  rooms.emplace_back("nook", nook);
  WorldDefinition world;
  world.seasons = {SeasonDefinition{.name = "summer"}};
  world.weather.initial = "clear";
  world.weather.presets.emplace_back("clear", WeatherPreset{});
  const SettingsBundle bundle{rooms, &world};
  const Settings defaults = defaultSettings(bundle);

  const std::string seeds[] = {
      R"({"version":1,"room":"nook","flags":["a"],"items":[]})",
      R"({"lights":{"nook":{"desk":true}},"switches":{"nook":{"fuse":false}},"time":"night","season":"summer",)"
      R"("weather":"custom","custom":{"cover":0.5,"clouds":"storm","precip":"rain","intensity":0.7,"fog":0,"snowCover":0,)"
      R"("wind":{"speed":2,"from":90}},)"
      R"("music":0.2,"fov":70,"turn":0.67,"smooth":0,"centred":true})",
      R"({"days":4,"last":"Mon Jul 15 2024","asked":1})",
      R"(["look","walk"])",
  };
  // A fixed seed makes a failing round repeatable. The 2000 rounds cycle through the four seed
  // records.
  std::mt19937 random(20240715);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = mutate(seeds[round % std::size(seeds)], random);
    testing::MemoryHost host;
    // The same text goes under all four keys, so each reader gets the mutated bytes.
    for (const char* key : {"nook.save", "nook.settings", "nook.review", "nook.tips"}) host.memory.values[key] = text;
    // Besides not throwing, the save must fall back to the "nook" room, and a custom weather must
    // come with its record. Writing the settings back must work as well.
    ASSERT_NO_THROW({
      const SaveState save = loadSave(host, "nook", {"nook"});
      EXPECT_EQ(save.room, "nook");
      const Settings settings = readSettings(host, defaults, bundle);
      EXPECT_TRUE(settings.weather != "custom" || settings.custom.has_value());
      EXPECT_TRUE(switchOn(settings, "nook", "fuse") == false);
      writeSettings(host, settings);
      reviewRecordFrom(&text);
      learntTipsFrom(text);
    }) << text;
  }
}

}  // namespace
}  // namespace nook
