// The picture of the real program, looked at the way a user would: at midnight with every lamp
// off the room is dark and the desk lamp lights its corner; falling rain shows as moving drops in
// the street while a windless clear street stands still; the cat goes to sleep when asked, is
// drawn where it is placed, and repeats itself exactly after a reset with the same seed.
#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "child_process.h"
#include "content/texture_image.h"
#include "core/json.h"
#include "nook_program.h"

namespace nook {
namespace {
namespace fs = std::filesystem;

using testing::NookProgram;

// Longer than NookProgram's answer timeout: some of the scene's answers are whole pictures.
constexpr int sceneAnswerTimeoutMs = 60000;
// A 640 by 576 window holds the 160 by 144 picture exactly four times.
constexpr double windowScale = 4;
constexpr const char* night = "2024-12-21T23:00:00Z";
constexpr const char* noon = "2024-12-21T11:11:00Z";

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  double luma(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  }
  // Mean brightness of the box [x0, x1) by [y0, y1), clipped to the picture.
  double meanLuma(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width), y1 = std::min(y1, height);
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += luma(x, y);
    return x1 > x0 && y1 > y0 ? sum / ((x1 - x0) * (y1 - y0)) : 0;
  }
  double meanLuma() const { return meanLuma(0, 0, width, height); }
  int differingPixels(const Picture& other) const {
    if (other.rgba.size() != rgba.size()) return width * height;
    int count = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
      if (!std::equal(&rgba[i], &rgba[i] + 3, &other.rgba[i])) ++count;
    return count;
  }
};

class Scene {
 public:
  Scene() {
    std::string binary = NOOK_BINARY_DIR "/bin/nook";
    if (!fs::exists(binary)) {
      ADD_FAILURE() << binary << " is missing: build the target nook before the end-to-end tests";
      return;
    }
    dataDir_ = fs::temp_directory_path() / ("nook-scene-e2e-" + std::to_string(::getpid()));
    fs::create_directories(dataDir_);
    // Nothing listens on the discard port: the update check fails at once.
    child_.emplace(binary, std::vector<std::string>{"--headless", "--automation", "--size", "640x576", "--data-dir",
                                                    dataDir_.string(), "--api-base", "http://127.0.0.1:9/api"});
  }
  ~Scene() {
    if (child_) {
      child_->closeInput();
      child_->waitForExit(sceneAnswerTimeoutMs);
    }
    std::error_code ignored;
    fs::remove_all(dataDir_, ignored);
  }

  bool started() const { return child_.has_value(); }

  // The answer of a call; a failed call fails the test and answers null.
  Json ask(const std::string& call, Json args = Json::array(), int timeoutMs = sceneAnswerTimeoutMs) {
    int id = ++lastId_;
    EXPECT_TRUE(child_->writeLine(Json{{"id", id}, {"call", call}, {"args", args}}.dump()));
    for (;;) {
      std::optional<std::string> line = child_->readLine(timeoutMs);
      if (!line) {
        ADD_FAILURE() << "no answer to " << call;
        return nullptr;
      }
      Json answer = Json::parse(*line, nullptr, false);
      if (answer.is_discarded() || answer["id"] != id) continue;
      EXPECT_EQ(answer["ok"], true) << call << " " << args.dump() << ": " << answer.dump().substr(0, 300);
      return answer.value("value", Json());
    }
  }

  // Boots and pauses the scene: the cat moves only by `advance` until a test lets time run.
  bool boot() {
    Json rendered = ask("next", {"rendered", Json::object(), 0}, NookProgram::bootTimeoutMs);
    if (!rendered.is_object()) return false;
    ask("freezeCat", {true});
    ask("setWeather", {"clear"});
    return true;
  }

  void lamps(bool desk, bool floor, bool ceiling) {
    ask("setLight", {"desk", desk});
    ask("setLight", {"floor", floor});
    ask("setLight", {"ceiling", ceiling});
  }

  Picture picture() {
    Json url = ask("pixels");
    Picture picture;
    if (!url.is_string()) return picture;
    std::string text = url;
    const std::string prefix = "data:image/png;base64,";
    EXPECT_EQ(text.rfind(prefix, 0), 0u);
    std::string base64 = text.substr(prefix.size());
    std::string bytes(base64.size() / 4 * 3, '\0');
    int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
    bytes.resize(static_cast<std::size_t>(std::max(length, 0)));
    TextureImage image = decodePng(bytes, "pixels");
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba = std::move(image.rgba);
    return picture;
  }

  // The cat's signals (routines, steps, landings) logged after `after`.
  Json catSignalsSince(const Json& after) {
    Json out = Json::array();
    for (const Json& entry : ask("since", {after})) {
      const Json& kind = entry["signal"]["kind"];
      if (kind == "routine" || kind == "step" || kind == "landed") out.push_back(entry["signal"]);
    }
    return out;
  }

 private:
  fs::path dataDir_;
  std::optional<testing::ChildProcess> child_;
  int lastId_ = 0;
};

#define START_SCENE(scene)      \
  Scene scene;                  \
  ASSERT_TRUE(scene.started()); \
  ASSERT_TRUE(scene.boot())

TEST(SceneEndToEnd, AtMidnightTheRoomIsDarkUntilTheDeskLampLightsItsCorner) {
  START_SCENE(scene);
  scene.lamps(false, false, false);
  scene.ask("setClock", {noon});
  const Picture day = scene.picture();
  scene.ask("setClock", {night});
  const Picture dark = scene.picture();
  ASSERT_EQ(dark.width, 160);
  ASSERT_EQ(dark.height, 144);
  EXPECT_LT(dark.meanLuma(), 0.5 * day.meanLuma());

  const Json lamp = scene.ask("pointOf", {"lamp"});
  ASSERT_TRUE(lamp.is_object()) << "the desk lamp is not in the home view";
  const int x = static_cast<int>(lamp["x"].get<double>() / windowScale);
  const int y = static_cast<int>(lamp["y"].get<double>() / windowScale);
  scene.lamps(true, false, false);
  const Picture lit = scene.picture();
  EXPECT_GT(lit.meanLuma(), 1.3 * dark.meanLuma());
  EXPECT_GT(lit.meanLuma(x - 12, y - 12, x + 12, y + 12), 1.8 * dark.meanLuma(x - 12, y - 12, x + 12, y + 12));

  // Every lamp on lights the room more than the desk lamp alone.
  scene.lamps(true, true, true);
  EXPECT_GT(scene.picture().meanLuma(), lit.meanLuma());
}

TEST(SceneEndToEnd, RainFallsAsMovingDropsWhileAWindlessClearStreetStandsStill) {
  START_SCENE(scene);
  scene.ask("showCat", {false});
  scene.ask("setClock", {noon});
  scene.ask("setWeather", {{{"cover", 0}, {"precip", "none"}, {"intensity", 0}, {"fog", 0}, {"snowCover", 0}}});
  scene.ask("setWind", {0, 0});
  scene.ask("freezeCat", {false});
  scene.ask("focus", {"window-view"});
  scene.ask("next", {"focus", {{"target", "window-view"}}});

  // The frame loop keeps running between the requests; nothing outside moves without wind.
  const Picture still = scene.picture();
  for (int i = 0; i < 20; ++i) ASSERT_EQ(scene.picture().differingPixels(still), 0) << "picture " << i;

  scene.ask("setWeather", {{{"precip", "rain"}, {"intensity", 1}}});
  const Picture first = scene.picture();
  int moved = 0;
  for (int i = 0; i < 400 && moved == 0; ++i) moved = scene.picture().differingPixels(first);
  EXPECT_GT(moved, 0) << "no drop moved";
  // Drops are thin streaks, not a change of the whole picture.
  EXPECT_LT(moved, first.width * first.height / 4);
}

TEST(SceneEndToEnd, TheCatSleepsWhenAskedAndIsDrawnWhereItIsPlaced) {
  START_SCENE(scene);
  scene.ask("resetCat", {11});
  scene.ask("request", {"window"});
  Json landed = scene.ask("advanceUntil", {"landed", {{"surface", "sill"}}, 120});
  EXPECT_EQ(landed["surface"], "sill");
  scene.ask("request", {"sleep"});
  Json asleep = scene.ask("advanceUntil", {"step", {{"activity", "sleep"}}, 300});
  EXPECT_EQ(asleep["type"], "act");
  Json cat = scene.ask("state")["cat"];
  EXPECT_EQ(cat["routine"], "sleep");
  EXPECT_EQ(cat["activity"], "sleep");
  EXPECT_TRUE(cat["surface"] == "floor" || cat["surface"] == "bed") << cat.dump();

  scene.ask("placeCat", {"desk", "loaf"});
  const Picture shown = scene.picture();
  scene.ask("showCat", {false});
  const Picture hidden = scene.picture();
  EXPECT_GT(shown.differingPixels(hidden), 20);
}

TEST(SceneEndToEnd, TheSameSeedGivesTheCatTheSameDay) {
  START_SCENE(scene);
  Json runs[2];
  for (Json& run : runs) {
    const Json after = scene.ask("seq");
    scene.ask("resetCat", {5});
    scene.ask("advance", {90});
    run = scene.catSignalsSince(after);
  }
  EXPECT_GT(runs[0].size(), 3u);
  EXPECT_EQ(runs[0], runs[1]);
}

// Advanced an hour at a time through a day, the cat grows tired and chooses its long nap: a sleep
// act on the floor within the sleep routine is a nap in its basket (its other place is the bed).
TEST(SceneEndToEnd, WithinADayTheCatNapsInItsBasket) {
  START_SCENE(scene);
  scene.ask("resetCat", {3});
  bool sleepRoutine = false;
  int basketNaps = 0;
  for (int hour = 0; hour < 24 && basketNaps == 0; ++hour) {
    const Json after = scene.ask("seq");
    scene.ask("advance", {3600});
    for (const Json& signal : scene.catSignalsSince(after)) {
      if (signal["kind"] == "routine") sleepRoutine = signal["name"] == "sleep";
      if (sleepRoutine && signal["kind"] == "step" && signal["activity"] == "sleep" && signal["surface"] == "floor")
        ++basketNaps;
    }
  }
  EXPECT_GE(basketNaps, 1);
}

}  // namespace
}  // namespace nook
