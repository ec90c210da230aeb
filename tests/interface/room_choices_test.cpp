// The settings record's choices as the room takes them, and a custom wind from the advanced
// sheet reaching the wind of the room's environment.
#include "interface/room_choices.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "environment/environment.h"

namespace nook {
namespace {

WeatherPreset customRecord() {
  return WeatherPreset{.cover = 0.5, .clouds = "stratus", .precip = "rain", .intensity = 0.3, .wind = Wind{14, 135}};
}

TEST(RoomChoices, TheWeatherChoiceOfTheSettingsRecord) {
  Settings settings;
  settings.weather = "live";
  EXPECT_EQ(weatherChoice(settings), WeatherChoice(LiveWeather{}));
  settings.weather = "rainy";
  EXPECT_EQ(weatherChoice(settings), WeatherChoice(PresetWeather{"rainy"}));
  settings.weather = "custom";
  EXPECT_EQ(weatherChoice(settings), WeatherChoice(LiveWeather{})) << "custom without a record is the live weather";
  settings.custom = customRecord();
  EXPECT_EQ(weatherChoice(settings), WeatherChoice(overrideOf(customRecord())));
}

TEST(RoomChoices, SeasonPinAndViewSettings) {
  EXPECT_FALSE(seasonPin("now"));
  EXPECT_EQ(seasonPin("winter"), "winter");
  Settings settings;
  settings.fov = 90;
  settings.turn = 1.5;
  settings.smooth = 0;
  settings.centred = true;
  const view::ViewSettings optics = viewSettings(settings);
  EXPECT_EQ(optics.fov, 90.0);
  EXPECT_EQ(optics.turn, 1.5);
  EXPECT_EQ(optics.smooth, 0);
  EXPECT_TRUE(optics.centred);
  EXPECT_FALSE(viewSettings(Settings{}).fov) << "none is the room's own field of view";
}

// The advanced sheet hands the interface a whole record; its wind must move the room's trees,
// at once and when the stored record is applied at the next start.
TEST(RoomChoices, ACustomWindReachesTheRoomsWind) {
  Settings stored;
  stored.weather = "custom";
  stored.custom = customRecord();
  for (const WeatherChoice& choice : {customWeather(customRecord()), weatherChoice(stored)}) {
    Environment environment(nullptr, 0, EnvSnapshot{});
    environment.start(1.7e12);
    ASSERT_NE(environment.wind(), (Wind{14, 135})) << "the live wind differs to begin with";
    environment.setWeather(weatherOverrideFor(choice, nullptr), 1.7e12);
    EXPECT_EQ(environment.wind(), (Wind{14, 135}));
    EXPECT_EQ(environment.weather().precip, "rain");
    EXPECT_GT(glm::length(environment.state().wind), 0) << "the wind the renderer is given";
  }
}

}  // namespace
}  // namespace nook
