/*
 * Checks parseWorldDefinition against the shipped world JSON. The shipped world's seasons,
 * climate, weather presets and location must be read as expected. Each kind of broken field must
 * be refused with a ContentError whose text names the file and the field's path. Unknown keys and
 * loosely formed values must still pass. Each failure case edits its own fresh copy of the world,
 * so only one thing is wrong at a time.
 */
#include "content/world_definition.h"

#include <string>

#include <gtest/gtest.h>

#include "nook_world.h"

namespace nook {
namespace {

// Returns the error text when the world is refused and an empty result when it parses. Only
// ContentError is caught, so any other exception still fails the test.
std::string failure(const Json& world) {
  try {
    parseWorldDefinition(world, "world.json");
  } catch (const ContentError& error) {
    return error.what();
  }
  return "";
}

// Parses the shared text anew on each call, so every case can change its copy without touching the
// others.
Json nook() { return Json::parse(test::nookWorldJson); }

TEST(WorldDefinition, ReadsTheShippedWorld) {
  const WorldDefinition& world = test::nookWorld();
  ASSERT_EQ(world.seasons.size(), 6u);
  EXPECT_EQ(world.seasons[3].name, "autumn");
  EXPECT_EQ(world.seasons[3].falling, 0.6);
  EXPECT_EQ(*findIn(world.seasons[0].colors, "treeLeafD"), "#f2ccd8");
  EXPECT_EQ(world.climate.wind[2], 4.3);
  EXPECT_EQ(world.weather.initial, "clear");
  ASSERT_EQ(world.weather.presets.size(), 7u);
  EXPECT_EQ(world.weather.presets[5].first, "snowy");
  EXPECT_EQ(world.weather.presets[5].second.wind, (Wind{3, 20}));
  EXPECT_EQ(world.location.name, "Munich");
  EXPECT_TRUE(world.objects.empty());
}

TEST(WorldDefinition, Failures) {
  struct Case {
    const char* what;
    Json world;
    const char* message;
  };
  Json badInitial = nook();
  badInitial["weather"]["initial"] = "sunny";
  Json noLocation = nook();
  noLocation.erase("location");
  Json shortClimate = nook();
  shortClimate["climate"]["wet"].erase(0);
  Json badCover = nook();
  badCover["weather"]["presets"]["clear"]["cover"] = 1.5;
  Json noSeasons = nook();
  noSeasons["seasons"] = Json::array();
  Json badClouds = nook();
  badClouds["weather"]["presets"]["cloudy"]["clouds"] = "nimbus";
  Json upperHex = nook();
  upperHex["seasons"][0]["colors"]["treeLeaf"] = "#A8D070";
  Json badLatitude = nook();
  badLatitude["location"]["latitude"] = 91;
  Json badLabel = nook();
  // A label with a de-DE text but no en-US text must be refused.
  badLabel["weather"]["presets"]["clear"]["label"] = Json{{"de-DE", "Klar"}};

  for (const Case& c : {
           Case{"initial", badInitial, "world.json: weather.initial: the initial weather must be one of the presets"},
           Case{"location", noLocation, "world.json: location: is required"},
           Case{"climate", shortClimate, "world.json: climate.wet: must have exactly 12 items"},
           Case{"cover", badCover, "world.json: weather.presets.clear.cover: must be at least 0 and at most 1"},
           Case{"seasons", noSeasons, "world.json: seasons: must have at least 1 item"},
           Case{"clouds", badClouds, "world.json: weather.presets.cloudy.clouds: must be one of"},
           Case{"hex", upperHex, "world.json: seasons[0].colors.treeLeaf: must match"},
           Case{"latitude", badLatitude, "world.json: location.latitude: must be at least -90 and at most 90"},
           Case{"label", badLabel, "a text needs its en-US version"},
       }) {
    // Messages are matched as substrings, so a case may give only the start of a longer text, as
    // the clouds and hex cases do.
    const std::string message = failure(c.world);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
  }
}

TEST(WorldDefinition, LooseFormsThatPass) {
  Json world = nook();
  world["seasons"][0]["from"] = "13-45";  // only the form is checked
  world["seasons"][0]["label"] = Json{{"en-US", "Spring"}, {"de-DE", "Fruehling"}};
  world["extra"] = true;
  world["weather"]["presets"]["clear"]["ignored"] = 1;
  EXPECT_EQ(failure(world), "");
  // "13-45" passes while "3-20" fails, so the shape of the text decides, not whether it is a real
  // date.
  world["seasons"][0]["from"] = "3-20";
  EXPECT_NE(failure(world).find("seasons[0].from"), std::string::npos);
}

}  // namespace
}  // namespace nook
