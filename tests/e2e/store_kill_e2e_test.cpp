// The store file through kills of the real program while it saves: a kill -9 at any moment
// leaves the old or the new store, never a damaged one, and nothing that was there is lost.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "core/json.h"
#include "core/json_read.h"
#include "nook_program.h"

namespace nook {
namespace {
using testing::fileContents;
using testing::NookProgram;
using testing::TemporaryFolder;

TEST(StoreEndToEnd, KillsDuringSavesDamageAndLoseNothing) {
  TemporaryFolder data("nook-store-kills");
  const std::filesystem::path store = data.path() / "game.json";
  // A large member makes every save long enough for kills to land inside writes.
  const std::string filler(4 << 20, 'f');
  std::filesystem::create_directories(data.path());
  std::ofstream(store) << Json{{"filler", filler}, {"nook.tips", R"(["look"])"}}.dump();

  // The settings record the store holds, or none.
  auto storedSettings = [&]() -> std::optional<Json> {
    const std::optional<Json> stored = parseJsonLimited(fileContents(store));
    if (!stored || !stored->is_object() || !stored->contains("nook.settings")) return std::nullopt;
    return parseJsonLimited((*stored)["nook.settings"].get<std::string>());
  };

  constexpr int kills = 16;
  int killedInsideAWrite = 0;
  int settledBeforeTheKill = 0;
  std::mt19937 random(20261217);
  for (int round = 0; round < kills; ++round) {
    // Every other round waits until the disk holds the last choice, which the kill must not undo;
    // the others kill at a random moment of the writes.
    const bool settle = round % 2 == 1;
    std::optional<Json> settled;
    {
      NookProgram program(data.path());
      ASSERT_TRUE(program.started());
      ASSERT_TRUE(program.waitUntilRunning());
      EXPECT_FALSE(std::filesystem::exists(data.path() / "game.json.tmp")) << "a stale temporary file is removed";
      // Each double tap on the lamp switches it and writes the settings and the save.
      const Json lamp = program.value("pointOf", Json::array({"lamp"}));
      ASSERT_TRUE(lamp.is_object());
      for (int tap = 0; tap < 3; ++tap) program.doubleTap(lamp["x"], lamp["y"]);
      if (settle) {
        const Json chosen = program.value("state")["settings"];
        for (int i = 0; i < 500 && storedSettings() != chosen; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (storedSettings() == chosen) settled = chosen;
        settledBeforeTheKill += settled.has_value();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random)));
      }
      program.process().killNow();
    }
    killedInsideAWrite += std::filesystem::exists(data.path() / "game.json.tmp");
    const std::optional<Json> stored = parseJsonLimited(fileContents(store));
    ASSERT_TRUE(stored && stored->is_object()) << "round " << round;
    ASSERT_EQ(stored->value("filler", ""), filler) << "round " << round;
    EXPECT_EQ(stored->value("nook.tips", ""), R"(["look"])") << "round " << round;
    for (const char* record : {"nook.settings", "nook.save"})
      if (stored->contains(record)) {
        const std::optional<Json> value = parseJsonLimited((*stored)[record].get<std::string>());
        EXPECT_TRUE(value && value->is_object()) << record << " in round " << round;
      }
    if (settled) {
      EXPECT_EQ(storedSettings(), settled) << "what reached the disk stays, round " << round;
    }
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
      EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << "a sound store set aside";
  }
  EXPECT_EQ(settledBeforeTheKill, kills / 2) << "the writes reach the disk within seconds";
  std::cout << kills << " kills, " << killedInsideAWrite << " of them inside a write of the store, "
            << settledBeforeTheKill << " after the last choice was on disk\n";
}

}  // namespace
}  // namespace nook
