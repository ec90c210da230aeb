#include "shell/store_file.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace nook {
namespace {

class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("nook-store-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path folder_;
};

TEST_F(StoreFileTest, AMissingFileIsAnEmptyStoreAndSavingCreatesTheFolder) {
  StoreFile store(folder_ / "data" / "game.json");
  store.load();
  EXPECT_TRUE(store.values().empty());
  store.values()["nook.save"] = "{\"room\":\"nook\"}";
  store.save();

  StoreFile again(folder_ / "data" / "game.json");
  again.load();
  EXPECT_EQ(again.values()["nook.save"], "{\"room\":\"nook\"}");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "data" / "game.json.tmp"));
}

TEST_F(StoreFileTest, PreviousContentSurvivesAFailedWrite) {
  StoreFile store(folder_ / "game.json");
  store.load();
  store.values()["nook.settings"] = "old";
  store.save();
  const std::string before = contents(folder_ / "game.json");

  // The temporary file cannot be created: its name is taken by a folder.
  std::filesystem::create_directories(folder_ / "game.json.tmp");
  store.values()["nook.settings"] = "new";
  EXPECT_THROW(store.save(), std::runtime_error);
  EXPECT_EQ(contents(folder_ / "game.json"), before);

  std::filesystem::remove(folder_ / "game.json.tmp");
  store.save();
  StoreFile reread(folder_ / "game.json");
  reread.load();
  EXPECT_EQ(reread.values()["nook.settings"], "new");
}

TEST_F(StoreFileTest, AFolderThatCannotBeCreatedIsAnError) {
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / "blocker") << "a file, not a folder";
  StoreFile store(folder_ / "blocker" / "game.json");
  store.values()["k"] = "v";
  EXPECT_THROW(store.save(), std::runtime_error);
}

TEST_F(StoreFileTest, AnUnreadableStoreIsRefusedAndLeftAlone) {
  std::filesystem::create_directories(folder_);
  const std::string deep = R"({"nook.save": 1, "x": )" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
  for (const std::string& text : {std::string("{\"nook.save\": "), std::string("[1, 2]"), std::string(), deep}) {
    std::ofstream(folder_ / "game.json", std::ios::trunc) << text;
    StoreFile store(folder_ / "game.json");
    EXPECT_THROW(store.load(), std::runtime_error) << text.substr(0, 40);
    EXPECT_EQ(contents(folder_ / "game.json"), text);
  }
}

}  // namespace
}  // namespace nook
