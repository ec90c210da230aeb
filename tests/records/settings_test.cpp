// The settings record: defaults from the bundle, the per-field reading rules, locked switches
// and the writes after every change.
#include "records/settings.h"

#include <gtest/gtest.h>

#include "core/json.h"
#include "tests/support/memory_host.h"

namespace nook {
namespace {

using testing::MemoryHost;
// One room, "nook", holds a desk lamp that is on and a floor lamp that is off. It has a plain
// radio switch and a fuse switch that is both on and locked. The world lists spring and summer,
// and the presets clear (the initial one) and rainy.
struct Bundle {
  OrderedMap<RoomDefinition> rooms;
  WorldDefinition world;

  Bundle() {
    RoomDefinition nook;
    nook.id = "nook";
    nook.lights.emplace_back("desk", LightDefinition{.switchId = "lamp", .on = true});
    nook.lights.emplace_back("floor", LightDefinition{.switchId = "floor-lamp"});
    nook.switches.emplace_back("radio", SwitchDefinition{.objects = {"radio"}});
    nook.switches.emplace_back("fuse", SwitchDefinition{.objects = {"fuse"}, .on = true, .locked = true});
    rooms.emplace_back("nook", nook);
    world.seasons = {SeasonDefinition{.name = "spring"}, SeasonDefinition{.name = "summer"}};
    world.weather.initial = "clear";
    world.weather.presets.emplace_back("clear", WeatherPreset{});
    world.weather.presets.emplace_back("rainy", WeatherPreset{.precip = "rain", .intensity = 0.5});
  }
  // The world is passed by address, so the Bundle has to outlive every use of the view.
  SettingsBundle view() const { return {rooms, &world}; }
};

// Each call stores the text under "nook.settings" in a fresh host, with the bundle's defaults as
// the fallback for every field.
Settings readStored(const Bundle& bundle, const std::string& stored) {
  MemoryHost host;
  host.memory.values["nook.settings"] = stored;
  return readSettings(host, defaultSettings(bundle.view()), bundle.view());
}

// Lamps and switches take their definition's on flag, and the season is summer when the world
// lists it. Time, music, fov and sky have fixed defaults.
TEST(SettingsDefaults, ComeFromTheBundle) {
  const Bundle bundle;
  const Settings defaults = defaultSettings(bundle.view());
  EXPECT_TRUE(lightOn(defaults, "nook", "desk"));
  EXPECT_FALSE(lightOn(defaults, "nook", "floor"));
  EXPECT_TRUE(switchOn(defaults, "nook", "fuse"));
  EXPECT_EQ(defaults.time, "sunset");
  EXPECT_EQ(defaults.season, "summer");
  EXPECT_EQ(defaults.weather, "clear");
  EXPECT_EQ(defaults.music, 0.5);
  EXPECT_FALSE(defaults.fov.has_value());
  EXPECT_EQ(defaults.sky, "room");

  Bundle noSummer;
  noSummer.world.seasons = {SeasonDefinition{.name = "winter"}};
  // A world without summer falls back to "now" for the season.
  EXPECT_EQ(defaultSettings(noSummer.view()).season, "now");
  // Without a world there is no weather to start from, so weather is empty and the season is
  // "now".
  const Settings withoutWorld = defaultSettings(SettingsBundle{bundle.rooms, nullptr});
  EXPECT_EQ(withoutWorld.weather, "");
  EXPECT_EQ(withoutWorld.season, "now");
}

// Each field is checked on its own, so a bad value resets only that field and the others keep
// their stored values. Examples: a turn of 0.75 reads as 1 while 1.5 is kept, and a music level of
// 1.2 falls back to 0.5 while 0 is kept.
TEST(ReadSettings, EachFieldFallsBackOnItsOwn) {
  const Bundle bundle;
  struct Case {
    const char* stored;
    std::function<bool(const Settings&)> holds;
    const char* what;
  };
  const Case cases[] = {
      {R"({"turn":0.75,"smooth":0.25})", [](const Settings& s) { return s.turn == 1 && s.smooth == 0.25; },
       "turn 0.75 -> 1"},
      {R"({"music":1.2,"turn":1.5})", [](const Settings& s) { return s.music == 0.5 && s.turn == 1.5; },
       "music 1.2 -> 0.5"},
      {R"({"music":0})", [](const Settings& s) { return s.music == 0; }, "music 0 kept"},
      {R"({"fov":null})", [](const Settings& s) { return !s.fov; }, "fov null stays null"},
      {R"({})", [](const Settings& s) { return !s.fov; }, "missing fov is null"},
      {R"({"fov":70})", [](const Settings& s) { return s.fov == 70.0; }, "fov 70 kept"},
      {R"({"fov":80})", [](const Settings& s) { return !s.fov; }, "fov 80 -> null"},
      {R"({"time":"night","season":"autumn"})",
       [](const Settings& s) { return s.time == "night" && s.season == "summer"; }, "unknown season -> default"},
      {R"({"time":"noon","season":"spring"})",
       [](const Settings& s) { return s.time == "sunset" && s.season == "spring"; }, "unknown time -> default"},
      {R"({"weather":"rainy"})", [](const Settings& s) { return s.weather == "rainy"; }, "preset kept"},
      {R"({"weather":"hail"})", [](const Settings& s) { return s.weather == "clear"; }, "removed preset -> initial"},
      {R"({"weather":"custom"})", [](const Settings& s) { return s.weather == "clear" && !s.custom; },
       "custom without a record -> initial"},
      {R"({"weather":"custom","custom":{"cover":2,"wind":{"speed":1,"from":0}}})",
       [](const Settings& s) { return s.weather == "clear" && !s.custom; }, "broken custom record"},
      {R"({"weather":"custom","custom":{"cover":0.4,"clouds":"stratus","precip":"snow","intensity":0.6,"fog":0,)"
       R"("snowCover":0.6,"wind":{"speed":3,"from":90}}})",
       [](const Settings& s) {
         return s.weather == "custom" && s.custom && s.custom->precip == "snow" && s.custom->wind.speed == 3;
       },
       "valid custom record"},
      {R"({"weather":"custom","custom":{"cover":0.4,"precip":"snow","wind":{"speed":3,"from":90}}})",
       [](const Settings& s) { return s.weather == "clear" && !s.custom; }, "a custom record needs every preset field"},
      {R"({"weather":"custom","custom":{"label":{"de-DE":"Eigenes"},"cover":0.4,"clouds":"stratus","precip":"none",)"
       R"("intensity":0,"fog":0,"snowCover":0,"wind":{"speed":3,"from":90}}})",
       [](const Settings& s) { return s.weather == "clear" && !s.custom; }, "a label without en-US"},
      {R"({"centred":"yes","smooth":0.1})", [](const Settings& s) { return !s.centred; }, "centred must be a boolean"},
      {R"({"centred":true})", [](const Settings& s) { return s.centred; }, "centred kept"},
      {R"({"sky":"mine"})", [](const Settings& s) { return s.sky == "mine"; }, "own sky kept"},
      {R"({"sky":"Mine","music":0})", [](const Settings& s) { return s.sky == "room" && s.music == 0; },
       "unknown sky -> the room's"},
      {R"({"sky":true})", [](const Settings& s) { return s.sky == "room"; }, "sky must be a text"},
      {R"({"fullscreen":true,"onTop":true,"autostart":true})",
       [](const Settings& s) { return s.fullscreen && s.onTop && s.autostart; }, "window choices kept"},
      {R"({"fullscreen":1,"onTop":"true","autostart":null,"centred":true})",
       [](const Settings& s) { return !s.fullscreen && !s.onTop && !s.autostart && s.centred; },
       "window choices must be booleans, each on its own"},
      {R"({"time":"night"})", [](const Settings& s) { return !s.fullscreen && !s.onTop && !s.autostart; },
       "a record from before the window choices"},
      {R"({"batterySaver":1})", [](const Settings& s) { return !s.batterySaver; }, "the saver must be a boolean"},
      {R"({"batterySaver":true,"music":2})", [](const Settings& s) { return s.batterySaver && s.music == 0.5; },
       "the saver kept beside a bad volume"},
      {R"([true])", [](const Settings& s) { return s.time == "sunset"; }, "not an object"},
      {R"({"time":)", [](const Settings& s) { return s.time == "sunset"; }, "not JSON"},
  };
  // The streamed label names the failing case.
  for (const Case& c : cases) EXPECT_TRUE(c.holds(readStored(bundle, c.stored))) << c.what;
}

// About 200,000 nested brackets make the whole record unreadable, so even the valid time and music
// beside them fall back to the defaults.
TEST(ReadSettings, ARecordNestedTooDeeplyFallsBackToTheDefaults) {
  const Bundle bundle;
  const std::size_t depth = 200'000;
  const std::string stored =
      R"({"time":"night","x":)" + std::string(depth, '[') + std::string(depth, ']') + R"(,"music":0})";
  const Settings settings = readStored(bundle, stored);
  EXPECT_EQ(settings.time, "sunset");
  EXPECT_EQ(settings.music, 0.5);
}

// A boolean for a known lamp overrides the bundle, and a non-boolean keeps the room default. A
// locked switch ignores the stored value. Rooms and lamps the bundle does not know are left out of
// the next write.
TEST(ReadSettings, LampStatesMergeWithTheBundle) {
  const Bundle bundle;
  const Settings settings =
      readStored(bundle, R"({"lights":{"nook":{"desk":false,"floor":"on","ceiling":true},"attic":{"bulb":true}},
                  "switches":{"nook":{"radio":true,"fuse":false}}})");
  EXPECT_FALSE(lightOn(settings, "nook", "desk"));
  EXPECT_FALSE(lightOn(settings, "nook", "floor")) << "a non-boolean keeps the room default";
  EXPECT_TRUE(switchOn(settings, "nook", "radio"));
  EXPECT_TRUE(switchOn(settings, "nook", "fuse")) << "a locked switch takes its room value";

  const Json written = settingsJson(settings);
  EXPECT_FALSE(written["lights"].contains("attic")) << "a room the bundle lost disappears on the next write";
  EXPECT_FALSE(written["lights"]["nook"].contains("ceiling"));
}

// A lamp added to the bundle after the record was written takes its definition's on flag, while
// the stored desk value still applies.
TEST(ReadSettings, ANewLampInAKnownRoomTakesItsDefault) {
  Bundle bundle;
  bundle.rooms[0].second.lights.emplace_back("ceiling", LightDefinition{.switchId = "cord", .on = true});
  const Settings settings = readStored(bundle, R"({"lights":{"nook":{"desk":false}}})");
  EXPECT_TRUE(lightOn(settings, "nook", "ceiling"));
  EXPECT_FALSE(lightOn(settings, "nook", "desk"));
}

// Each change that takes effect writes the whole record once. Toggling the floor lamp returns its
// new state, true. Toggling the locked fuse or an unknown lamp returns nullopt and writes nothing.
TEST(SettingsStore, WritesTheWholeRecordAfterEveryChange) {
  const Bundle bundle;
  MemoryHost host;
  SettingsStore store(host, bundle.view());
  store.load();
  EXPECT_EQ(host.memory.writes, 0) << "reading writes nothing";

  EXPECT_EQ(store.toggleLight("nook", "floor"), true);
  EXPECT_EQ(host.memory.writes, 1);
  EXPECT_EQ(store.toggleSwitch("nook", "fuse"), std::nullopt) << "locked switches are not toggled";
  EXPECT_EQ(store.toggleLight("nook", "lava"), std::nullopt);
  EXPECT_EQ(host.memory.writes, 1);

  // Only a released slider writes, so this moving value stays in memory until 0.9 is released;
  // five setters then bring the count to six.
  store.setMusic(0.8, VolumeChange::moving);
  EXPECT_EQ(host.memory.writes, 1) << "a moving slider does not write";
  store.setMusic(0.9, VolumeChange::released);
  store.setFov(90);
  store.setWeather("rainy");
  store.setSky("mine");
  store.setBatterySaver(true);
  EXPECT_EQ(host.memory.writes, 6);

  // A second store over the same host reads back what the first one wrote.
  SettingsStore reread(host, bundle.view());
  const Settings& back = reread.load();
  EXPECT_TRUE(lightOn(back, "nook", "floor"));
  EXPECT_EQ(back.music, 0.9);
  EXPECT_EQ(back.fov, 90.0);
  EXPECT_EQ(back.weather, "rainy");
  EXPECT_EQ(back.sky, "mine");
  EXPECT_TRUE(back.batterySaver);

  // Setting a custom preset also switches weather to "custom".
  store.setCustom(WeatherPreset{.cover = 0.3, .precip = "snow"});
  EXPECT_EQ(SettingsStore(host, bundle.view()).load().weather, "custom");

  // Reset writes the defaults back, so a fresh store reads every scene field at its default.
  store.reset();
  SettingsStore afterReset(host, bundle.view());
  const Settings& reset = afterReset.load();
  EXPECT_FALSE(lightOn(reset, "nook", "floor"));
  EXPECT_EQ(reset.music, 0.5);
  EXPECT_EQ(reset.sky, "room");
  EXPECT_EQ(reset.weather, "clear");
  EXPECT_FALSE(reset.batterySaver);
}

// The window choices belong to the desktop: a reset of the scene keeps them.
TEST(SettingsStore, WindowChoicesAreWrittenAndOutliveAReset) {
  const Bundle bundle;
  MemoryHost host;
  SettingsStore store(host, bundle.view());
  store.load();
  // Each window setter writes once, giving three writes. The time is then changed so that the
  // reset has a scene field to undo.
  store.setFullscreen(true);
  store.setOnTop(true);
  store.setAutostart(true);
  EXPECT_EQ(host.memory.writes, 3);
  store.setTime("night");
  store.reset();
  SettingsStore reread(host, bundle.view());
  const Settings& back = reread.load();
  EXPECT_EQ(back.time, "sunset") << "the scene is reset";
  EXPECT_TRUE(back.fullscreen && back.onTop && back.autostart) << "the window is the desktop's, not the scene's";
}

// The custom record is stored as a preset of the world file is written, its wind a record of
// its own, and read back whole by a later start.
TEST(SettingsStore, ACustomWeatherKeepsItsWindAcrossARestart) {
  const Bundle bundle;
  MemoryHost host;
  SettingsStore store(host, bundle.view());
  store.load();
  // The fields not given keep their WeatherPreset defaults, which the reader accepts as a complete
  // custom record.
  store.setCustom(WeatherPreset{.cover = 0.25, .clouds = "cirrus", .wind = Wind{14, 135}});
  // The wind is stored as a nested object with speed and from.
  EXPECT_NE(host.memory.values.at("nook.settings").find(R"("wind":{"speed":14,"from":135})"), std::string::npos);

  SettingsStore restarted(host, bundle.view());
  const Settings& back = restarted.load();
  EXPECT_EQ(back.weather, "custom");
  ASSERT_TRUE(back.custom);
  EXPECT_EQ(back.custom->wind, (Wind{14, 135}));
  EXPECT_EQ(back.custom->clouds, "cirrus");
}

TEST(SettingsStore, ChoosingAWeatherOfTheWorldSheetDropsTheCustomRecord) {
  const Bundle bundle;
  MemoryHost host;
  SettingsStore store(host, bundle.view());
  store.load();
  // Choosing either a world preset or "live" after a custom record drops the record, both in
  // memory and in what is stored.
  for (const char* choice : {"rainy", "live"}) {
    store.setCustom(WeatherPreset{.precip = "snow"});
    store.setWeather(choice);
    EXPECT_FALSE(store.current().custom) << choice;
    SettingsStore restarted(host, bundle.view());
    const Settings& back = restarted.load();
    EXPECT_EQ(back.weather, choice);
    EXPECT_FALSE(back.custom) << choice;
  }
}

// A dial switch that lists both the radio and the fuse is added. A click toggles the lamp whose
// switchId is the object, and the first unlocked switch that lists the object.
TEST(SettingsStore, AClickTogglesTheObjectsLampAndFirstUnlockedSwitch) {
  Bundle bundle;
  RoomDefinition& nook = bundle.rooms[0].second;
  nook.switches.emplace_back("dial", SwitchDefinition{.objects = {"radio", "fuse"}});
  MemoryHost host;
  SettingsStore store(host, bundle.view());
  store.load();
  const auto click = [&](std::string_view object) {
    return store.toggleControls("nook", objectControls(nook, object));
  };

  // The desk lamp's switchId is "lamp", so it goes from on to off. No switch lists "lamp", so
  // switchState stays empty and one write follows.
  const ClickToggles lamp = click("lamp");
  EXPECT_EQ(lamp.light, (std::pair<std::string, bool>{"desk", false}));
  EXPECT_FALSE(lamp.switchState);
  EXPECT_EQ(host.memory.writes, 1);

  // The locked fuse switch is passed over for the next switch that lists the object.
  const ClickToggles fuse = click("fuse");
  EXPECT_EQ(fuse.switchState, (std::pair<std::string, bool>{"dial", true}));
  EXPECT_TRUE(switchOn(store.current(), "nook", "fuse"));

  // No lamp or switch names the rug, so nothing changes and the write count stays at two.
  const ClickToggles rug = click("rug");
  EXPECT_FALSE(rug.light || rug.switchState);
  EXPECT_EQ(host.memory.writes, 2) << "nothing toggled, nothing written";
}

// The keys are written in a fixed order. Whole numbers such as turn 1 are written without a
// decimal point, and the absent custom record and fov are written as null.
TEST(SettingsStore, WritesNumbersAsWholeNumbersWhereTheyAre) {
  const Bundle bundle;
  MemoryHost host;
  SettingsStore store(host, bundle.view());
  store.load();
  store.setTurn(1);
  EXPECT_EQ(
      host.memory.values.at("nook.settings"),
      R"({"lights":{"nook":{"desk":true,"floor":false}},"switches":{"nook":{"radio":false,"fuse":true}},)"
      R"("time":"sunset","season":"summer","weather":"clear","custom":null,"music":0.5,"fov":null,)"
      R"("turn":1,"smooth":0.1,"centred":false,"sky":"room","fullscreen":false,"onTop":false,"autostart":false,"batterySaver":false})");
}

// Even when every write fails, the setter's value stays in the in-memory settings.
TEST(SettingsStore, AFailedWriteKeepsTheSettingsInMemory) {
  const Bundle bundle;
  MemoryHost host;
  host.memory.failWrites = true;
  SettingsStore store(host, bundle.view());
  store.load();
  store.setTime("night");
  EXPECT_EQ(store.current().time, "night");
}

}  // namespace
}  // namespace nook
