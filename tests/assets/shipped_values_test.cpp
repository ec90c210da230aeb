// The data files of the built-in bundle against tables transcribed from the
// product's shipped values: palette, time records, world, weather, texts, game
// definition, room records and the cat's tuning.
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "baked_assets.h"

namespace nook::test {
namespace {

// "index name #hex [E|EO]" entries separated by "; ".
const char* const kPaletteBases =
    R"(0 plaster #b89878; 1 ceiling #d8b494; 2 wallA #c47a5e; 3 wallB #b06a50; 4 wallDot #d8926c; 5 panel #94603a; 6 panelD #6e4428; 7 panelHi #b07848; 8 floorA #b88050; 9 floorB #a47044; 10 floorSeam #6a4024; 11 floorHi #cc9460; 12 woodD #5a3420; 13 wood #84502e; 14 woodHi #a86e40; 15 bookRed #c04838; 16 bookBlue #4a6ea8; 17 bookGreen #5e9048; 18 bookGold #dcb050; 19 bookPlum #8e4880; 20 bookTeal #3a8484; 21 bookOrange #dc7c44; 22 bookCream #ecdcb0; 23 gap #2e1c14; 24 leaf #5ea444; 25 leafD #3a7030; 26 pot #c4643e; 27 curtain #a83a44; 28 curtainD #782630; 29 curtainHi #c8565a; 30 brass #e0b45a; 31 frameW #ece0c0; 32 frameWd #b8a880; 33 metal #c89c50; 34 metalD #80602e; 35 mug #6a90c8; 36 chairFab #6e8a5a; 37 chairFabD #4e6a40; 38 quiltR #d45844; 39 quiltY #ecc878; 40 quiltB #6c9cc0; 41 quiltG #88b06c; 42 seam #8a3a30; 43 sheet #ece4d4; 44 sheetD #c4b8a4; 45 picSky #a8cce4; 46 picHill #78ac58; 47 picHillD #548a40; 48 rugRed #a83430; 49 rugRedD #7a2424; 50 rugGold #e4b454; 51 rugBlue #3a5a88; 52 skyTop #121a38 E; 53 skyHigh #16224a E; 54 skyHaze #22356a E; 55 skyMid #1c2a58 E; 56 skyLow #2a4072 E; 57 star #e8e8c4 E; 58 moon #f6eec4 E; 59 roof #0a0e20 E; 60 roofEdge #1a2244 E; 61 litWindow #e8b850 E; 62 shade #ffd47c E; 63 treeLeaf #7cbc52 EO; 64 treeLeafD #4e8a3a EO; 65 shadeD #eaa848 E; 66 sun #fff0c0 E; 67 plasterA #dcc8a6 EO; 68 plasterB #c89878 EO; 69 plasterC #a8b4a6 EO; 70 trim #ece2d0 EO; 71 glass #36424e EO; 72 doorWood #6a4430 EO; 73 asphalt #55545a EO; 74 pave #9a9284 EO; 75 bark #4e3a2c EO; 76 cloud #f4f4f6 EO; 77 cloudShade #b4b8c4 EO; 78 cloudDark #5a5e6e EO; 79 rain #a8b8cc EO; 80 snow #f6f8ff EO; 81 fog #c4c8d0 EO; 82 catWhite #eeeeea; 83 catGrey #a2a3ae; 84 catDark #62636f; 85 catPink #e8a4ac; 86 catEye #b4f064 E.)";

// Each regex match names its own index, and that index picks the entry in bases. So a base that
// moved, or one with a changed name, hex or flags, fails at that index.
TEST(ShippedPalette, HasEveryBaseInOrderWithItsFlags) {
  const Json palette = bakedJson("palette.json");
  const Json& bases = palette.at("bases");
  // Only lowercase six-digit hex matches here, and each entry must end in ';' or '.'. An entry
  // that does not fit is skipped without a failure; the count check after the loop catches it.
  std::regex entry(R"((\d+) (\w+) (#[0-9a-f]{6})( EO| E)?[;.])");
  std::string text = kPaletteBases;
  int count = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it, ++count) {
    const std::smatch& m = *it;
    const auto index = static_cast<std::size_t>(std::stoi(m[1]));
    // ASSERT rather than EXPECT, because bases[index] past the end must not be read.
    ASSERT_LT(index, bases.size());
    const Json& base = bases[index];
    EXPECT_EQ(base.at("name"), m[2].str()) << index;
    EXPECT_EQ(base.at("hex"), m[3].str()) << index;
    const std::string flags = m[4].str();
    // A missing "emissive" or "outdoor" key counts as false. 'E' appears in both " E" and " EO",
    // so every flagged entry must be emissive, and only " EO" ones outdoor.
    EXPECT_EQ(base.value("emissive", false), flags.find('E') != std::string::npos) << index;
    EXPECT_EQ(base.value("outdoor", false), flags.find('O') != std::string::npos) << index;
  }
  // 87 matches proves every table entry was parsed, and 87 bases proves the file has none beyond
  // the table.
  EXPECT_EQ(count, 87);
  EXPECT_EQ(bases.size(), 87u);
  EXPECT_EQ(palette.at("defaultTime"), "night");
  // The lighting block is compared with these six numbers through expectContains.
  expectContains(Json::parse(R"({"power": 2.7, "reach": 42, "wrap": 0.35, "blocked": 0.2, "edge": 10, "bias": 0.05})"),
                 palette.at("lighting"), "lighting");
}

TEST(ShippedPalette, TimeRecordsMatchTheStageTable) {
  const Json expected = Json::parse(R"({
    "night": {"ambient": 0.85, "sun": {"power": 0.35}, "stars": true, "outdoor": [0.22, 0.25, 0.4],
      "tints": [[0.42, 0.4, 0.54], [0.62, 0.57, 0.64], [0.84, 0.76, 0.72], [1.04, 0.94, 0.8]], "colors": {}},
    "dawn": {"ambient": 1, "sun": {"power": 0.1}, "stars": true, "outdoor": [0.42, 0.44, 0.62],
      "tints": [[0.44, 0.44, 0.6], [0.62, 0.62, 0.74], [0.82, 0.8, 0.86], [1, 0.96, 0.96]],
      "colors": {"skyTop": "#1e2a5a", "skyMid": "#3a4a86", "skyLow": "#9a7aa6", "roof": "#1e2238", "roofEdge": "#323a5a"}},
    "sunrise": {"ambient": 1.45, "sun": {"power": 1}, "stars": false, "outdoor": [0.86, 0.72, 0.7],
      "tints": [[0.56, 0.5, 0.58], [0.76, 0.68, 0.7], [0.96, 0.86, 0.8], [1.1, 0.98, 0.86]],
      "colors": {"skyTop": "#5a7ab8", "skyMid": "#c89ab0", "skyLow": "#f4b088", "sun": "#ffd8a0", "roof": "#3e3e58", "roofEdge": "#5e5a78"}},
    "morning": {"ambient": 1.9, "sun": {"power": 1.2}, "stars": false, "outdoor": [0.94, 0.94, 0.98],
      "tints": [[0.55, 0.55, 0.66], [0.74, 0.74, 0.8], [0.92, 0.88, 0.86], [1.06, 1, 0.92]],
      "colors": {"skyTop": "#6c94c8", "skyMid": "#a8bcd8", "skyLow": "#f0c8a8", "sun": "#fff0c0", "roof": "#4a5068", "roofEdge": "#6a7088"}},
    "day": {"ambient": 1.75, "sun": {"power": 1}, "stars": false, "outdoor": [1, 1, 1],
      "tints": [[0.6, 0.6, 0.66], [0.8, 0.8, 0.82], [0.96, 0.95, 0.92], [1.08, 1.06, 1]],
      "colors": {"skyTop": "#4a88d0", "skyMid": "#78aee0", "skyLow": "#b4d4ec", "sun": "#fffbe0", "roof": "#5a6478", "roofEdge": "#7a849a"}},
    "afternoon": {"ambient": 1.65, "sun": {"power": 1.1}, "stars": false, "outdoor": [1, 0.95, 0.88],
      "tints": [[0.6, 0.58, 0.62], [0.8, 0.77, 0.78], [0.97, 0.92, 0.86], [1.09, 1.02, 0.92]],
      "colors": {"skyTop": "#4c80c4", "skyMid": "#8ab0d8", "skyLow": "#d8d4c8", "sun": "#fff0c8", "roof": "#56586c", "roofEdge": "#787890"}},
    "sunset": {"ambient": 1.15, "sun": {"power": 1.3}, "stars": false, "outdoor": [0.86, 0.6, 0.56],
      "tints": [[0.5, 0.4, 0.48], [0.7, 0.56, 0.56], [0.9, 0.74, 0.66], [1.06, 0.9, 0.74]],
      "colors": {"skyTop": "#3a3270", "skyMid": "#a0507a", "skyLow": "#f09060", "sun": "#ffd070", "roof": "#2a1e38", "roofEdge": "#4a3050"}},
    "dusk": {"ambient": 0.95, "sun": {"power": 0.1}, "stars": true, "outdoor": [0.42, 0.38, 0.54],
      "tints": [[0.44, 0.4, 0.56], [0.64, 0.58, 0.68], [0.84, 0.76, 0.76], [1.02, 0.92, 0.84]],
      "colors": {"skyTop": "#20204a", "skyMid": "#4a3a6e", "skyLow": "#a05a6a", "roof": "#1e1828", "roofEdge": "#3a2a40"}}
  })");
  // The expected stage table above is compared with the file's "times" block through
  // expectContains.
  const Json times = bakedJson("palette.json").at("times");
  expectContains(expected, times, "times");
  std::vector<std::string> order;
  // The expected list is not alphabetical. So this check passes only if items() gives the stages
  // in the order the file lists them.
  for (const auto& [stage, record] : times.items()) order.push_back(stage);
  EXPECT_EQ(order,
            (std::vector<std::string>{"night", "dawn", "sunrise", "morning", "day", "afternoon", "sunset", "dusk"}));
  // Compares how many colour overrides each stage has: night expects zero, dawn and dusk five, and
  // the other stages six.
  for (const auto& [stage, record] : times.items())
    EXPECT_EQ(record.at("colors").size(), expected.at(stage).at("colors").size()) << stage;
}

// Each season starts on a month-day "from" date, and the list runs in calendar order from spring
// to winter.
TEST(ShippedWorld, SeasonsClimateWeatherAndLocation) {
  const Json world = bakedJson("world.json");
  expectContains(Json::parse(R"([
    {"from": "03-20", "name": "spring", "density": 0.6, "falling": 0, "colors": {"treeLeaf": "#a8d070", "treeLeafD": "#f2ccd8"}},
    {"from": "05-01", "name": "summer", "density": 1, "falling": 0, "colors": {"treeLeaf": "#7cbc52", "treeLeafD": "#4e8a3a"}},
    {"from": "09-15", "name": "turning", "density": 0.95, "falling": 0.15, "colors": {"treeLeaf": "#c8c050", "treeLeafD": "#6a9a3a"}},
    {"from": "10-10", "name": "autumn", "density": 0.7, "falling": 0.6, "colors": {"treeLeaf": "#e0a030", "treeLeafD": "#c05828"}},
    {"from": "11-10", "name": "late-autumn", "density": 0.25, "falling": 0.35, "colors": {"treeLeaf": "#a87038", "treeLeafD": "#7a4a2a"}},
    {"from": "11-28", "name": "winter", "density": 0, "falling": 0, "colors": {"treeLeaf": "#a87038", "treeLeafD": "#7a4a2a"}}
  ])"),
                 world.at("seasons"), "seasons");
  // Each climate series has twelve values, one per month.
  expectContains(Json::parse(R"({
    "temperature": [-1, 0.5, 4.5, 8.5, 13, 16, 18, 17.5, 14, 9, 4, 0.5],
    "wet": [0.45, 0.42, 0.45, 0.48, 0.5, 0.45, 0.42, 0.42, 0.52, 0.6, 0.62, 0.5],
    "wind": [3.5, 3.5, 4.3, 4.2, 3.6, 2.6, 2.4, 2.4, 2.6, 3, 3.3, 3.5]
  })"),
                 world.at("climate"), "climate");
  expectContains(Json::parse(R"({"name": "Munich", "latitude": 48.137, "longitude": 11.575})"), world.at("location"),
                 "location");

  // One row per weather preset, mirroring the fields of a preset record; the wind speed and
  // direction sit in the record's nested "wind" object.
  struct Preset {
    const char* name;
    double cover;
    const char* clouds;
    const char* precip;
    double intensity, fog, snowCover, windSpeed, windFrom;
  };
  // Rows are listed in the order the file is expected to hold its presets.
  const Preset presets[] = {
      {"clear", 0.05, "cumulus", "none", 0, 0, 0, 2, 250},   {"cloudy", 0.8, "stratus", "none", 0, 0.05, 0, 4, 250},
      {"windy", 0.45, "cumulus", "none", 0, 0, 0, 13, 270},  {"rainy", 0.9, "stratus", "rain", 0.6, 0.15, 0, 5, 240},
      {"stormy", 1, "storm", "rain", 1, 0.2, 0, 17, 260},    {"snowy", 0.85, "stratus", "snow", 0.6, 0.1, 0.7, 3, 20},
      {"foggy", 0.5, "stratus", "none", 0, 0.75, 0, 1, 250},
  };
  const Json& weather = world.at("weather");
  EXPECT_EQ(weather.at("initial"), "clear");
  // ASSERT keeps i inside presets in the loop below when the file has more presets than the table.
  ASSERT_EQ(weather.at("presets").size(), std::size(presets));
  std::size_t i = 0;
  // Presets are paired with rows by position, and the name check catches a reordering.
  for (const auto& [name, preset] : weather.at("presets").items()) {
    const Preset& p = presets[i++];
    SCOPED_TRACE(p.name);
    EXPECT_EQ(name, p.name);
    // Exact double equality holds because both sides come from the same decimal literals.
    EXPECT_EQ(preset.at("cover").get<double>(), p.cover);
    EXPECT_EQ(preset.at("clouds"), p.clouds);
    EXPECT_EQ(preset.at("precip"), p.precip);
    EXPECT_EQ(preset.at("intensity").get<double>(), p.intensity);
    EXPECT_EQ(preset.at("fog").get<double>(), p.fog);
    EXPECT_EQ(preset.at("snowCover").get<double>(), p.snowCover);
    EXPECT_EQ(preset.at("wind").at("speed").get<double>(), p.windSpeed);
    EXPECT_EQ(preset.at("wind").at("from").get<double>(), p.windFrom);
  }
}

// Ids are checked in file order: "street", then house-7-0 to house-7-10 (eleven), house-19-0 to
// house-19-9 (ten), and three street trees, 25 in all.
TEST(ShippedWorld, NamesTheStreetItsHousesAndTrees) {
  const Json world = bakedJson("world.json");
  std::vector<std::string> ids;
  for (const Json& object : world.at("objects")) ids.push_back(object.at("id"));
  std::vector<std::string> expected{"street"};
  for (int i = 0; i <= 10; ++i) expected.push_back("house-7-" + std::to_string(i));
  for (int i = 0; i <= 9; ++i) expected.push_back("house-19-" + std::to_string(i));
  for (const char* tree : {"street-tree-3", "street-tree-5", "street-tree-8"}) expected.push_back(tree);
  EXPECT_EQ(ids, expected);
}

// "group.key<TAB>text", one a line.
const char* const kEnglishTexts = R"(language.name	English
ui.lights	Lights
ui.cat	Cat
ui.world	World
ui.advanced	Advanced
ui.home	Return to start
ui.info	Now
ui.time	Time of day
ui.season	Season
ui.weather	Weather
ui.wind	Wind
ui.windFrom	Wind from
ui.clouds	Clouds
ui.cloudType	Cloud type
ui.fall	Rain or snow
ui.amount	Amount
ui.fog	Fog
ui.settings	Settings
ui.music	Music
ui.off	Off
ui.percent	{value}%
ui.reset	Reset to defaults
ui.viewAngle	View angle
ui.turnSpeed	Turn speed
ui.smoothing	Turn smoothing
ui.centred	Centred lens
ui.sky	Sky
ui.close	Close
time.now	Now
time.dawn	Dawn
time.morning	Morning
time.day	Day
time.sunset	Sunset
time.night	Night
season.now	Now
season.spring	Spring
season.summer	Summer
season.turning	Early autumn
season.autumn	Autumn
season.late-autumn	Late autumn
season.winter	Winter
weather.live	Live
weather.clear	Clear
weather.cloudy	Cloudy
weather.windy	Windy
weather.rainy	Rainy
weather.stormy	Stormy
weather.snowy	Snowy
weather.foggy	Foggy
wind.calm	Calm
wind.light	Light
wind.breeze	Breeze
wind.windy	Windy
wind.strong	Strong
wind.gale	Gale
cover.none	None
cover.few	Few
cover.half	Half
cover.most	Most
cover.overcast	Overcast
fog.none	None
fog.haze	Haze
fog.mist	Mist
fog.fog	Fog
fog.dense	Dense
amount.light	Light
amount.steady	Steady
amount.heavy	Heavy
cloud.cumulus	Puffy
cloud.stratus	Layered
cloud.cirrus	Wispy
cloud.storm	Storm
precip.none	Dry
precip.rain	Rain
precip.snow	Snow
compass.n	N
compass.ne	NE
compass.e	E
compass.se	SE
compass.s	S
compass.sw	SW
compass.w	W
compass.nw	NW
fov.narrow	Narrow {degrees}°
fov.medium	Medium {degrees}°
fov.standard	Standard {degrees}°
fov.wide	Wide {degrees}°
turn.slowest	−2×
turn.slow	−1.5×
turn.follow	Follow
turn.fast	+1.5×
turn.fastest	+2×
smooth.off	Off
smooth.light	Light
smooth.soft	Soft
light.desk	Desk lamp
light.floor	Floor lamp
light.ceiling	Ceiling light
routine.sleep	Sleep
routine.stare	Stare
routine.window	Window
routine.desk	Desk
routine.sunbathe	Sunbathe
routine.hunt	Hunt
routine.explore	Explore
routine.bed	Bed
routine.groom	Groom
routine.scratch	Scratch
routine.books	Books
routine.stretch	Stretch
routine.hide	Hide
routine.rest	Rest
cat.line	{doing} {where}
cat.doing.sleep	Napping
cat.doing.wake	Waking up
cat.doing.loaf	Loafing
cat.doing.sit	Sitting
cat.doing.sunbathe	Sunbathing
cat.doing.washFace	Grooming
cat.doing.groomFlank	Grooming
cat.doing.peek	Hiding
cat.doing.lookAround	Looking around
cat.doing.yawn	Yawning
cat.doing.stretch	Stretching
cat.doing.knead	Kneading
cat.doing.sniff	Sniffing around
cat.doing.hunt	Hunting
cat.doing.scratchEar	Scratching an ear
cat.doing.walk	Strolling
cat.doing.jump	Jumping
cat.doing.stand	Standing
cat.doing.crawl	Creeping
cat.doing.turn	Turning
cat.doing.circle	Circling
cat.doing.pounce	Pouncing
cat.staring.default	Staring
cat.staring.stare	Watching you
cat.staring.books	Eyeing the books
cat.staring.window	Watching the street
cat.where.bed	on the bed
cat.where.desk	on the desk
cat.where.sill	on the windowsill
cat.where.underBed	under the bed
cat.where.rug	on the rug
cat.where.basket	in its basket
cat.where.floor	on the floor
cat.onto.bed	onto the bed
cat.onto.desk	onto the desk
cat.onto.sill	onto the windowsill
cat.onto.floor	down to the floor
now.windy	{weather}, windy
now.snow.light	Light snow
now.snow.steady	Snow
now.snow.heavy	Heavy snow
now.rain.light	Light rain
now.rain.steady	Rain
now.rain.heavy	Heavy rain
now.storm	Storm
now.foggy	Foggy
now.clear	Clear
now.partly	Partly cloudy
now.cloudy	Cloudy
now.overcast	Overcast
now.temperature	{value}°
tips.look	Drag to look around the room.
tips.walk.touch	Tap the floor to walk there.
tips.walk.mouse	Click the floor to walk there.
tips.sit.touch	Double tap the armchair, bed or desk to sit, or a picture to look closer.
tips.sit.mouse	Double click the armchair, bed or desk to sit, or a picture to look closer.
tips.gotIt	Got it
settings.tips	How it works
settings.rate	Rate NookHush
settings.share	Share NookHush
settings.shareText	NookHush: a calm little pixel room with a cat, three lamps and the rain. {url}
settings.copied	Link copied
settings.failed	Could not share
settings.about	About
settings.support	Support
settings.privacy	Privacy
settings.terms	Terms
sky.room	The room's
sky.mine	Mine
sky.at	{choice} · {place}
sky.help	Only the sun, the moon and the lit windows follow the chosen place. Weather and seasons stay the room's, the same for everyone.
sky.unknown	Your time zone names no place, so Mine shows the room's sky.)";

// Each table line is split at its first tab. The dotted key becomes a JSON pointer, so
// "cat.doing.sleep" is looked up as /cat/doing/sleep, and its text must equal the rest of the line
// exactly.
TEST(ShippedTexts, EveryEnglishTextByKey) {
  const Json texts = bakedJson("locales/en-us.json");
  std::istringstream lines(kEnglishTexts);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    const std::size_t tab = line.find('\t');
    const std::string key = line.substr(0, tab);
    Json::json_pointer pointer("/" + std::regex_replace(key, std::regex("\\."), "/"));
    // ASSERT stops at the first missing key, because at(pointer) would throw otherwise.
    ASSERT_TRUE(texts.contains(pointer)) << key;
    EXPECT_EQ(texts.at(pointer), line.substr(tab + 1)) << key;
    ++count;
  }
  // The table has 177 lines, and the count guards against lines dropped from it.
  EXPECT_EQ(count, 177);
  // std::function lets the lambda call itself. It counts every non-object value at any depth as
  // one text.
  std::function<int(const Json&)> leaves = [&](const Json& node) {
    int n = 0;
    for (const auto& [key, value] : node.items()) n += value.is_object() ? leaves(value) : 1;
    return n;
  };
  // Every table key was found and the leaf count equals the table's count, so the file holds
  // exactly the table's texts and no others.
  EXPECT_EQ(leaves(texts), count) << "the file holds texts that are not in the table";
}

// The game definition and the manifest are each compared with their expected fields through
// expectContains.
TEST(ShippedGame, DefinitionAndManifestIdentity) {
  expectContains(Json::parse(R"({"format": 1, "title": "Nook", "resolution": {"width": 160, "height": 144},
    "palette": "palette.json", "cat": "cat.json", "world": "world.json", "startRoom": "nook",
    "rooms": {"nook": "rooms/nook.json"}, "locales": {"en-US": "locales/en-us.json"}})"),
                 bakedJson("game.json"), "game");
  // The manifest's version, format, entry and fixed creation stamp are checked together.
  expectContains(Json::parse(R"({"format": 1, "version": "1.0.2", "createdAt": "1970-01-01T00:00:00.000Z",
    "entry": "game.json"})"),
                 bakedManifest(), "manifest");
}

// One expected block covers the camera, lights, seats, switches, focus targets and shade. The "on"
// and "locked" flags are left out of it and checked one by one below.
TEST(ShippedRoom, CameraLightsSeatsSwitchFocusAndShade) {
  const Json room = bakedJson("rooms/nook.json");
  expectContains(Json::parse(R"({
    "id": "nook", "facing": 180, "origin": [0, 0, 0],
    "camera": {"fov": 77.31961650818019, "center": [80, 56], "look": {"maxPitch": 80},
               "walk": {"min": [-64, -60], "max": [64, 100], "floor": 44, "radius": 8, "speed": 35}},
    "lights": {"desk": {"position": [9.5, 10, 92.5], "switch": "lamp", "on": true},
               "floor": {"position": [58.5, -15, -13], "switch": "floor-lamp", "power": 2.4, "reach": 60},
               "ceiling": {"position": [0, -36.5, 40], "switch": "pendant", "power": 2.6, "reach": 95}},
    "seats": {"armchair": {"approach": [32, -4], "seat": [50.5, 18], "yaw": 110, "height": 15},
              "chair": {"approach": [-17, 64], "seat": [-17, 76], "yaw": 0, "pitch": -20, "height": 8,
                        "write": {"target": "papers", "at": [-16, 86], "pitch": -28}},
              "bed": {"approach": [18, 68], "seat": [45.5, 90], "yaw": 180, "pitch": 40, "height": 15,
                      "also": ["bedding", "pillow"]}},
    "switches": {"door": {"objects": ["door-leaf"], "locked": true,
                          "turn": {"pivot": [6, 0, -59.4], "axis": [0, -1, 0], "angle": 155, "seconds": 1.4}},
                 "cupboard": {"objects": ["bookshelf-door"],
                              "turn": {"pivot": [-59.8, 0, 89.6], "axis": [0, -1, 0], "angle": 95, "seconds": 1.2}}},
    "focus": {"clock": {"yaw": 180}, "picture": {"yaw": 0}, "picture-meadow": {"yaw": 90},
              "picture-portrait": {"yaw": 90}, "picture-sunset": {"yaw": 90},
              "window-view": {"yaw": 0, "cover": true, "area": {"min": [-22, -14, 104], "max": [-9.5, 0, 104]}}},
    "shade": {"min": [30, 36, 54], "max": [64, 44.5, 97], "open": "-x", "depth": 9, "lip": 2.5}
  })"),
                 room, "room");
  // value with a default of false means a missing "on" key reads as off. The desk lamp's "on":
  // true is already in the table, while the floor and ceiling lights must omit "on" or set it
  // false.
  EXPECT_FALSE(room.at("lights").at("floor").value("on", false));
  EXPECT_FALSE(room.at("lights").at("ceiling").value("on", false));
  // The door's "locked": true is in the table, and here it must also start shut.
  EXPECT_FALSE(room.at("switches").at("door").value("on", false));
  // The cupboard is the switch a user can turn: not locked, and shut at first.
  EXPECT_FALSE(room.at("switches").at("cupboard").value("locked", false));
  EXPECT_FALSE(room.at("switches").at("cupboard").value("on", false));
  // As with the time stages, this order is not alphabetical, so it depends on items() following
  // the file's order of lights.
  std::vector<std::string> order;
  for (const auto& [id, light] : room.at("lights").items()) order.push_back(id);
  EXPECT_EQ(order, (std::vector<std::string>{"desk", "floor", "ceiling"}));
}

// Each listed id must appear among the room's object ids. The order does not matter and extra
// objects are allowed, since the ids go into a set and only membership is tested.
TEST(ShippedRoom, EveryObjectTheLogicNamesExists) {
  const Json room = bakedJson("rooms/nook.json");
  std::set<std::string> ids;
  for (const Json& object : room.at("objects")) ids.insert(object.at("id"));
  for (const char* id : {"room",
                         "window",
                         "lamp",
                         "floor-lamp",
                         "pendant",
                         "armchair",
                         "chair",
                         "papers",
                         "bed",
                         "bedding",
                         "pillow",
                         "door-leaf",
                         "clock",
                         "picture",
                         "picture-meadow",
                         "picture-portrait",
                         "picture-sunset",
                         "desk",
                         "bookshelf",
                         "bookshelf-door",
                         "rug",
                         "tree"})
    EXPECT_TRUE(ids.count(id)) << id;
}

}  // namespace
}  // namespace nook::test
