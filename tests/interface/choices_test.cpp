// The keeper of the user's choices: a double tap and every sheet's choice change the record and
// the open room together, and nothing is kept or applied before a bundle started.
#include "interface/choices.h"

#include <gtest/gtest.h>

#include "content/bundle_loader.h"
#include "room/room_runtime.h"
#include "tests/support/fake_clock.h"
#include "tests/support/memory_host.h"
#include "tests/support/recording_room.h"
#include "ui/music_player.h"

namespace nook {
namespace {

// Builds a one-room bundle. Its desk light starts on and is worked by lamp, its floor light is
// worked by floor-lamp, and a locked fuse switch and a plain radio switch both list the radio
// object. The bundle also has two seasons and a clear and a rainy weather preset, with clear as
// the initial one.
std::shared_ptr<const LoadedContent> nookContent() {
  auto content = std::make_shared<LoadedContent>();
  RoomDefinition nook;
  nook.id = "nook";
  nook.lights.emplace_back("desk", LightDefinition{.switchId = "lamp", .on = true});
  nook.lights.emplace_back("floor", LightDefinition{.switchId = "floor-lamp"});
  nook.switches.emplace_back("fuse", SwitchDefinition{.objects = {"radio"}, .on = true, .locked = true});
  nook.switches.emplace_back("radio", SwitchDefinition{.objects = {"radio"}});
  content->rooms.emplace_back("nook", nook);
  WorldDefinition world;
  world.seasons = {SeasonDefinition{.name = "spring"}, SeasonDefinition{.name = "summer"}};
  world.weather.initial = "clear";
  world.weather.presets.emplace_back("clear", WeatherPreset{});
  world.weather.presets.emplace_back("rainy", WeatherPreset{.precip = "rain", .intensity = 0.5});
  content->world = world;
  return content;
}

struct ChoicesFixture : ::testing::Test {
  testing::MemoryHost host;
  testing::FakeClock clock;
  SignalBus bus;
  testing::RoomScript recorder;
  ui::MusicPlayer music{{}, nullptr};
  std::unique_ptr<RoomRuntime> runtime;
  std::vector<Choices::Shown> shown;
  // Choices reaches the room through a getter, so it always sees the runtime that open() made
  // last. Every Shown value it reports is collected in shown.
  Choices choices{[this] { return runtime.get(); }, host, music, [this](Choices::Shown s) { shown.push_back(s); }};

  // Makes a fresh runtime over a recording room whose calls land in recorder, with a fixed wall
  // time, and then tells choices that nook opened. Tests that expect the record to be applied on
  // opening call start before this.
  void open() {
    runtime = std::make_unique<RoomRuntime>(
        std::make_unique<testing::RecordingRoom>(recorder), bus, clock.clock(), [] { return 1.7e12; },
        [](const std::string&) {});
    choices.roomOpened(*runtime, "nook");
  }
};

TEST_F(ChoicesFixture, ADoubleTapFlipsTheObjectsLampAndSwitchInTheRecordAndTheRoom) {
  choices.start(nookContent());
  open();
  // Writes are counted from here, so writes made by start or by opening the room do not count.
  const int writesBefore = host.memory.writes;

  choices.clickObject("lamp");
  EXPECT_EQ(recorder.lights, (std::vector<std::pair<std::string, bool>>{{"desk", false}}));
  EXPECT_FALSE(lightOn(*choices.current(), "nook", "desk"));
  EXPECT_EQ(host.memory.writes, writesBefore + 1);
  EXPECT_EQ(shown, std::vector<Choices::Shown>{Choices::Shown::lights});

  // The locked fuse lists the radio first; the tap passes it over for the radio's own switch.
  choices.clickObject("radio");
  EXPECT_EQ(recorder.switches, (std::vector<std::pair<std::string, bool>>{{"radio", true}}));
  EXPECT_EQ(host.memory.writes, writesBefore + 2);

  // No light or switch in the bundle is worked by rug, so the tap must change neither the room nor
  // the store.
  choices.clickObject("rug");
  EXPECT_EQ(host.memory.writes, writesBefore + 2) << "nothing toggled, nothing written";
  EXPECT_EQ(recorder.lights.size(), 1u);
}

TEST_F(ChoicesFixture, SheetChoicesAreWrittenAndAppliedToTheOpenRoom) {
  choices.start(nookContent());
  open();
  ASSERT_FALSE(recorder.seasons.empty()) << "an opened room takes the record's choices";

  choices.chooseSeason("summer");
  EXPECT_EQ(recorder.seasons.back(), std::optional<std::string>("summer"));
  choices.chooseSeason("now");
  EXPECT_EQ(recorder.seasons.back(), std::nullopt) << "\"now\" follows the calendar";
  choices.chooseWeather("rainy");
  EXPECT_EQ(recorder.weathers.back(), WeatherChoice(PresetWeather{"rainy"}));
  choices.toggleLight("floor");
  EXPECT_EQ(recorder.lights, (std::vector<std::pair<std::string, bool>>{{"floor", true}}));
  choices.releaseMusic(0.2);
  EXPECT_DOUBLE_EQ(music.volume(), 0.2);

  // The whole record is stored as JSON under one key, and its season keeps the literal now rather
  // than a calendar season.
  const Json stored = Json::parse(host.memory.values.at("nook.settings"));
  EXPECT_EQ(stored["season"], "now");
  EXPECT_EQ(stored["weather"], "rainy");
  EXPECT_EQ(stored["lights"]["nook"]["floor"], true);
  EXPECT_DOUBLE_EQ(stored["music"].get<double>(), 0.2);

  // A reset puts the room's own lamps back in the room as well as in the record.
  recorder.lights.clear();
  choices.reset();
  // The reset sends each light back to its defined state, desk on and floor off, and the weather
  // back to the initial clear preset.
  EXPECT_EQ(recorder.lights, (std::vector<std::pair<std::string, bool>>{{"desk", true}, {"floor", false}}));
  EXPECT_EQ(recorder.weathers.back(), WeatherChoice(PresetWeather{"clear"}));
  EXPECT_EQ(shown.back(), Choices::Shown::sheet);
}

// open() runs without start, so choices has no bundle and every call below must leave both the
// store and the room untouched.
TEST_F(ChoicesFixture, BeforeABundleStartsNothingIsKeptOrApplied) {
  open();
  EXPECT_EQ(choices.current(), nullptr);
  EXPECT_FALSE(choices.roomEnvironment("nook"));
  choices.clickObject("lamp");
  choices.chooseSeason("summer");
  choices.reset();
  EXPECT_EQ(host.memory.writes, 0);
  EXPECT_TRUE(recorder.lights.empty());
  EXPECT_TRUE(recorder.seasons.empty());
}

}  // namespace
}  // namespace nook
