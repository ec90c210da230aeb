// The sheets' contents with the shipped English texts: which chip each value checks, the labels
// and their fallbacks, the records and settings each press reports, and parts that come and go.
// Presses go through a WidgetRoot at the chips' laid-out places, as a user's would.

#include <gtest/gtest.h>

#include "recording_choices.h"
#include "ui/sheets/advanced_sheet.h"
#include "ui/sheets/lights_sheet.h"
#include "ui/sheets/settings_controls.h"
#include "ui/sheets/settings_sheet.h"
#include "ui/sheets/weather_details.h"
#include "ui/sheets/world_sheet.h"
#include "ui_test_support.h"

namespace nook::ui {
namespace {

using testing::context;
using testing::shaper;
using testing::texts;

// A widget in its own tree, laid out in a sheet-wide column.
template <typename W>
struct Mounted {
  // widget is declared before root, so it is initialised first and binds to *content before root
  // takes ownership. Swapping the two members would dereference a moved-from pointer.
  explicit Mounted(std::unique_ptr<W> content) : widget(*content), root(std::move(content)) { layout(); }
  // Lays the widget out at its own measured height. Tests call this again after parts appear or
  // disappear, since bounds change only at layout.
  void layout() { root.layout(context(), {0, 0, 693, widget.measure(context(), 693).height}); }
  void press(const Rect& r) {
    // An empty rect means the target was never laid out, for example a part that is hidden. ASSERT
    // only leaves this helper, not the test.
    ASSERT_FALSE(r.empty()) << "pressing something that is not laid out";
    // A down and an up at the same point make one click through the root's own pointer routing.
    root.pointer(PointerPhase::down, r.centre());
    root.pointer(PointerPhase::up, r.centre());
  }
  void press(ChipGroup& group, std::string_view label) {
    const std::vector<ChipOption>& options = group.options();
    for (std::size_t i = 0; i < options.size(); ++i) {
      // chipRects() runs parallel to options(), so the label's index is also its rectangle's
      // index.
      if (options[i].label == label) return press(group.chipRects()[i]);
    }
    // FAIL is used because a label that is not found would otherwise pass silently with no press
    // made.
    FAIL() << "no chip " << label;
  }
  W& widget;
  WidgetRoot root;
};

// The label of the checked chip, or "" when none is.
std::string checked(const ChipGroup& group) {
  for (const ChipOption& o : group.options()) {
    // Returns "" both when nothing is selected and when the selected value matches no option.
    if (group.selected() && *group.selected() == o.value) return o.label;
  }
  return "";
}

std::vector<std::string> labels(const ChipGroup& group) {
  std::vector<std::string> out;
  for (const ChipOption& o : group.options()) out.push_back(o.label);
  return out;
}

// Builds a weather record for the tests. snowCover follows intensity only for "snow", and clouds
// is always "stratus", which the details show as "Layered".
WeatherPreset record(double windSpeed, double windFrom, double cover, std::string precip, double intensity,
                     double fog) {
  WeatherPreset w;
  w.wind = {windSpeed, windFrom};
  w.cover = cover;
  w.precip = std::move(precip);
  w.intensity = intensity;
  w.snowCover = w.precip == "snow" ? intensity : 0;
  w.fog = fog;
  w.clouds = "stratus";
  return w;
}

TEST(WeatherDetails, EachGroupChecksTheChipNearestToTheRecord) {
  struct Case {
    WeatherPreset weather;
    std::string wind, from, clouds, amount, fog;
  };
  const Case cases[] = {
      {record(6, 350, 0.6, "rain", 0.4, 0.3), "Breeze", "N", "Half", "Light", "Haze"},
      // 3.5 and 0.875 lie exactly halfway: the earlier chip wins.
      {record(3.5, 337.5, 0.875, "snow", 0.8, 0.65), "Light", "NW", "Most", "Heavy", "Fog"},
      {record(30, 100, 0, "none", 0, 0.1), "Gale", "E", "None", "Light", "None"},
  };
  for (const Case& c : cases) {
    WeatherDetails d(c.weather, {}, texts());
    EXPECT_EQ(checked(d.wind()), c.wind);
    // windFrom() selects by index into compassPoints(), so the point's name is turned into the
    // shown text through the "compass." keys.
    EXPECT_EQ(texts().t("compass." + std::string(compassPoints()[d.windFrom().selected()].name)), c.from);
    EXPECT_EQ(checked(d.clouds()), c.clouds);
    EXPECT_EQ(checked(d.cloudType()), "Layered");
    EXPECT_EQ(checked(d.fall()), texts().t("precip." + c.weather.precip));
    EXPECT_EQ(checked(d.amount()), c.amount);
    EXPECT_EQ(checked(d.fog()), c.fog);
    // The amount group is shown only while something falls.
    EXPECT_EQ(d.amountShown(), c.weather.precip != "none");
  }
}

TEST(WeatherDetails, AmountComesWithRainAndGoesWhenDry) {
  std::vector<WeatherPreset> reported;
  Mounted m(std::make_unique<WeatherDetails>(
      record(2, 250, 0.25, "none", 0, 0), WeatherDetailsEvents{[&](const WeatherPreset& w) { reported.push_back(w); }},
      texts()));
  // The dry layout height and focus count are kept as baselines: showing amount must grow them,
  // and going dry must restore them.
  const double dryHeight = m.widget.bounds().height;
  EXPECT_FALSE(m.widget.amountShown());
  std::vector<Widget*> focusable;
  m.widget.collectFocusable(focusable);
  const std::size_t dryControls = focusable.size();

  m.press(m.widget.fall(), "Rain");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].precip, "rain");
  // Going from dry to rain starts at 0.6, the "Steady" chip, rather than the record's zero
  // intensity.
  EXPECT_DOUBLE_EQ(reported[0].intensity, 0.6) << "a dry record starts at the steady amount";
  EXPECT_DOUBLE_EQ(reported[0].snowCover, 0);
  EXPECT_TRUE(m.widget.amountShown());
  EXPECT_EQ(checked(m.widget.amount()), "Steady");
  // Bounds only change at layout, so the height is compared only after laying out again.
  m.layout();
  EXPECT_GT(m.widget.bounds().height, dryHeight);
  focusable.clear();
  m.widget.collectFocusable(focusable);
  EXPECT_EQ(focusable.size(), dryControls + 3) << "the three amount chips take focus only while shown";

  m.press(m.widget.amount(), "Heavy");
  m.press(m.widget.fall(), "Snow");
  // Three reports: the Rain pick, Heavy, then Snow.
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_DOUBLE_EQ(reported[2].intensity, 1) << "the amount is kept when the kind changes";
  EXPECT_DOUBLE_EQ(reported[2].snowCover, 1) << "snow covers the ground as thickly as it falls";

  m.press(m.widget.fall(), "Dry");
  EXPECT_DOUBLE_EQ(reported.back().intensity, 0);
  EXPECT_DOUBLE_EQ(reported.back().snowCover, 0);
  EXPECT_FALSE(m.widget.amountShown());
  m.layout();
  // Going dry hides the amount again, and the height returns exactly to the dry baseline.
  EXPECT_DOUBLE_EQ(m.widget.bounds().height, dryHeight);
}

TEST(WeatherDetails, APickReportsTheWholeRecordWithOnlyItsFieldChanged) {
  WeatherPreset start = record(9, 90, 0.5, "snow", 0.3, 0.45);
  // start carries a label. Every report must drop it, so plain (start without its label) is the
  // base of every expected record.
  start.label = LocalText{"My weather", {}};
  WeatherPreset plain = start;
  plain.label.reset();  // a custom record carries no label
  struct Case {
    std::string group;  // which control
    std::string chip;
    WeatherPreset expected;
  };
  // Each expected record is plain with only the picked field changed.
  auto with = [&](auto change) {
    WeatherPreset w = plain;
    change(w);
    return w;
  };
  const Case cases[] = {
      {"wind", "Gale", with([](WeatherPreset& w) { w.wind.speed = 20; })},
      {"from", "SW", with([](WeatherPreset& w) { w.wind.from = 225; })},
      {"clouds", "Overcast", with([](WeatherPreset& w) { w.cover = 1; })},
      {"type", "Storm", with([](WeatherPreset& w) { w.clouds = "storm"; })},
      {"amount", "Heavy", with([](WeatherPreset& w) { w.intensity = w.snowCover = 1; })},
      {"fog", "Dense", with([](WeatherPreset& w) { w.fog = 1; })},
      {"fall", "Rain", with([](WeatherPreset& w) {
         w.precip = "rain";
         w.snowCover = 0;
       })},
  };
  for (const Case& c : cases) {
    std::optional<WeatherPreset> got;
    // Each case mounts a fresh editor, so every pick starts from the same start record.
    Mounted m(std::make_unique<WeatherDetails>(start, WeatherDetailsEvents{[&](const WeatherPreset& w) { got = w; }},
                                               texts()));
    WeatherDetails& d = m.widget;
    if (c.group == "from") {
      // windFrom is a grid of nine cells, and only cell 6, SW, is pressed, which gives the
      // expected wind.from of 225.
      for (int slot = 0; slot < 9; ++slot) {
        if (slot == 6) m.press(d.windFrom().cell(slot));  // sw
      }
    } else {
      ChipGroup& g = c.group == "wind"     ? d.wind()
                     : c.group == "clouds" ? d.clouds()
                     : c.group == "type"   ? d.cloudType()
                     : c.group == "amount" ? d.amount()
                     : c.group == "fog"    ? d.fog()
                                           : d.fall();
      m.press(g, c.chip);
    }
    ASSERT_TRUE(got) << c.chip;
    EXPECT_EQ(got->wind, c.expected.wind) << c.chip;
    EXPECT_EQ(got->cover, c.expected.cover) << c.chip;
    EXPECT_EQ(got->clouds, c.expected.clouds) << c.chip;
    EXPECT_EQ(got->precip, c.expected.precip) << c.chip;
    EXPECT_EQ(got->intensity, c.expected.intensity) << c.chip;
    EXPECT_EQ(got->snowCover, c.expected.snowCover) << c.chip;
    EXPECT_EQ(got->fog, c.expected.fog) << c.chip;
    EXPECT_FALSE(got->label) << c.chip;
    // The editor's own record takes on what it reported, so a later pick builds on it.
    EXPECT_EQ(d.weather().wind, got->wind) << "the editor shows what it reported";
  }
}

TEST(WeatherDetails, LaterPicksEditTheRecordTheOwnerShows) {
  std::vector<WeatherPreset> reported;
  Mounted m(std::make_unique<WeatherDetails>(
      record(2, 0, 0, "none", 0, 0), WeatherDetailsEvents{[&](const WeatherPreset& w) { reported.push_back(w); }},
      texts()));
  // The owner's update replaces the shown record. The later Mist pick must then carry the updated
  // rain and from 180, not the first record.
  m.widget.update(record(14, 180, 0.75, "rain", 1, 0));
  m.layout();
  EXPECT_EQ(checked(m.widget.wind()), "Strong");
  m.press(m.widget.fog(), "Mist");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].precip, "rain");
  EXPECT_DOUBLE_EQ(reported[0].wind.from, 180);
  // The Mist chip sets fog to 0.45.
  EXPECT_DOUBLE_EQ(reported[0].fog, 0.45);
}

TEST(WeatherRecord, ALiveSnapshotLosesOnlyItsTemperature) {
  WeatherState live;
  live.cover = 0.95;
  live.precip = "rain";
  live.intensity = 0.81;
  live.temperature = 14.8;
  live.wind = {7, 200};
  // weatherRecordOf copies cover, precip, intensity and wind. The temperature has no place in a
  // record.
  const WeatherPreset r = weatherRecordOf(live);
  EXPECT_DOUBLE_EQ(r.cover, 0.95);
  EXPECT_EQ(r.precip, "rain");
  EXPECT_DOUBLE_EQ(r.intensity, 0.81);
  EXPECT_EQ(r.wind, (Wind{7, 200}));
}

TEST(WeatherRecord, TheWeatherInForce) {
  WorldDefinition world;
  world.weather.presets = {{"snowy", record(2, 0, 1, "snow", 0.6, 0)}};
  const WeatherPreset custom = record(20, 90, 0.25, "rain", 1, 0);
  WeatherState live;
  live.cover = 0.95;
  struct Case {
    std::optional<WeatherPreset> custom;
    std::string choice;
    std::optional<WeatherState> live;
    const WorldDefinition* world;
    double cover;  // tells the sources apart
  };
  // The default weather's cover marks every case that falls back.
  const double fallback = defaultWeather().cover;
  // Custom wins only when the choice is "custom". "live" needs a live state, and a preset name
  // needs a world that has it. Anything else falls back to the default.
  const Case cases[] = {
      {custom, "custom", live, &world, 0.25},
      {std::nullopt, "live", live, &world, 0.95},
      {std::nullopt, "live", std::nullopt, &world, fallback},  // before the room runs
      {std::nullopt, "snowy", live, &world, 1},
      {std::nullopt, "gone", live, &world, fallback},  // a preset the world no longer has
      {std::nullopt, "snowy", live, nullptr, fallback},
  };
  for (const Case& c : cases) {
    // Only cover is compared, because each source in the cases has a different cover.
    EXPECT_DOUBLE_EQ(weatherInForce(c.custom, c.choice, c.live, c.world).cover, c.cover) << c.choice;
  }
}

TEST(SettingsControls, ChipsReportOnlyTheFieldTheyChange) {
  std::vector<OpticsChange> changes;
  int resets = 0;
  Mounted m(std::make_unique<SettingsControls>(
      SettingsControlsInputs{{std::nullopt, 1, 0.1, false}, 62.5},
      SettingsControlsEvents{[&](const OpticsChange& c) { changes.push_back(c); }, [&] { ++resets; }}, texts()));
  SettingsControls& s = m.widget;
  EXPECT_EQ(labels(s.viewAngle()), (std::vector<std::string>{"Narrow 60°", "Medium 70°", "Standard 63°", "Wide 90°"}));
  EXPECT_EQ(checked(s.viewAngle()), "Standard 63°");
  EXPECT_EQ(checked(s.turnSpeed()), "Follow");
  EXPECT_EQ(checked(s.smoothing()), "Light");
  EXPECT_FALSE(s.centred().on);

  m.press(s.viewAngle(), "Wide 90°");
  m.press(s.viewAngle(), "Standard 63°");
  // Per the expected list below, "−2×" reports turn 0.5, and "Soft" reports smooth 0.25.
  m.press(s.turnSpeed(), "−2×");
  m.press(s.smoothing(), "Soft");
  m.press(s.centred().bounds());
  m.press(s.centred().bounds());
  m.press(s.reset()->bounds());
  // Each record sets only the field its press changed. EXPECT_EQ compares whole records, so any
  // extra field set would fail.
  const std::vector<OpticsChange> expected = {
      {.fov = std::optional<double>(90)},
      {.fov = std::optional<double>()},  // the room's own angle
      {.turn = 0.5},
      {.smooth = 0.25},
      {.centred = true},
      {.centred = false},  // the switch follows its own presses until the owner says otherwise
  };
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(checked(s.turnSpeed()), "−2×");
  // The reset pill does not stretch to the 693-wide column.
  EXPECT_LT(s.reset()->bounds().width, 300) << "the reset pill keeps its own width";
}

TEST(SettingsControls, UpdateShowsNearestChipsAndTheNewRoomAngle) {
  Mounted m(std::make_unique<SettingsControls>(SettingsControlsInputs{}, SettingsControlsEvents{}, texts()));
  // 72 is nearest to 70, giving "Medium 70°". A turn of 0.6 shows "−1.5×" and a smoothing of 0.2
  // shows "Soft". The new room angle 75.5 renames the third chip.
  m.widget.update({{72, 0.6, 0.2, true}, 75.5});
  EXPECT_EQ(checked(m.widget.viewAngle()), "Medium 70°");
  EXPECT_EQ(checked(m.widget.turnSpeed()), "−1.5×");
  EXPECT_EQ(checked(m.widget.smoothing()), "Soft");
  EXPECT_TRUE(m.widget.centred().on);
  EXPECT_EQ(labels(m.widget.viewAngle())[2], "Standard 76°") << "halves round up";
}

// Label order: the light's own LocalText, then the text for its id ("floor" → "Floor lamp"), then
// the bare id ("attic").
TEST(LightsSheet, LabelsFallBackFromOwnLabelToTextToId) {
  testing::RecordingChoices choices;
  LightsSheetInputs inputs{
      {{"desk", LocalText{"Reading lamp", {}}, true}, {"floor", std::nullopt, false}, {"attic", std::nullopt, true}}};
  Mounted m(std::make_unique<LightsSheet>(inputs, choices, texts()));
  LightsSheet& l = m.widget;
  EXPECT_EQ(l.lightSwitch("desk")->label(), "Reading lamp");
  EXPECT_EQ(l.lightSwitch("floor")->label(), "Floor lamp");
  EXPECT_EQ(l.lightSwitch("attic")->label(), "attic");
  EXPECT_LT(l.lightSwitch("desk")->bounds().y, l.lightSwitch("floor")->bounds().y) << "in the room's order";

  m.press(l.lightSwitch("floor")->bounds());
  // The press only asks. The switch stays off until the owner's update says the light is on.
  EXPECT_EQ(choices.asked, std::vector<std::string>{"light floor"});
  EXPECT_FALSE(l.lightSwitch("floor")->on) << "the owner decides";
  inputs.lights[1].on = true;
  l.update(inputs);
  EXPECT_TRUE(l.lightSwitch("floor")->on);
  // An id the sheet was not given yields nullptr.
  EXPECT_EQ(l.lightSwitch("cellar"), nullptr);
}

TEST(WorldSheet, LabelsChoicesAndNoWeatherChipForCustom) {
  // Positional inputs: the chosen time, season and weather, then the world's seasons and weather
  // presets.
  WorldSheetInputs inputs{"sunset",
                          "winter",
                          "custom",
                          {{"spring", LocalText{"Blossom", {}}}, {"winter", std::nullopt}, {"monsoon", std::nullopt}},
                          {{"clear", std::nullopt}, {"drizzle", std::nullopt}, {"snowy", LocalText{"Flurries", {}}}}};
  testing::RecordingChoices choices;
  Mounted m(std::make_unique<WorldSheet>(inputs, choices, texts()));
  WorldSheet& w = m.widget;
  // Time chips are a fixed list. Seasons and weather get a leading "Now" or "Live" chip ahead of
  // the world's own entries, which use the same label fallback as lights.
  EXPECT_EQ(labels(w.time()), (std::vector<std::string>{"Now", "Dawn", "Morning", "Day", "Sunset", "Night"}));
  EXPECT_EQ(labels(w.season()), (std::vector<std::string>{"Now", "Blossom", "Winter", "monsoon"}));
  EXPECT_EQ(labels(w.weather()), (std::vector<std::string>{"Live", "Clear", "drizzle", "Flurries"}));
  EXPECT_EQ(checked(w.time()), "Sunset");
  EXPECT_EQ(checked(w.season()), "Winter");
  EXPECT_EQ(checked(w.weather()), "") << "a custom weather is none of the chips";

  m.press(w.weather(), "drizzle");
  m.press(w.season(), "Now");
  m.press(w.time(), "Dawn");
  // Choices are reported by value, not label: the "Now" chip reports "now", and the "Dawn" chip
  // reports "dawn".
  EXPECT_EQ(choices.asked, (std::vector<std::string>{"preset drizzle", "season now", "time dawn"}));
  // Unlike a light switch, a chip shows its own pick at once.
  EXPECT_EQ(checked(w.weather()), "drizzle");

  inputs.weather = "live";
  w.update(inputs);
  EXPECT_EQ(checked(w.weather()), "Live");
  // The update restores the owner's time, Sunset, over the Dawn that was pressed.
  EXPECT_EQ(checked(w.time()), "Sunset") << "update shows the owner's choices";
}

TEST(WorldSheet, InputsFromAWorld) {
  WorldDefinition world;
  world.seasons = {{"03-01", "spring", std::nullopt, 1, 0, {}}, {"12-01", "winter", LocalText{"Cold", {}}, 1, 0, {}}};
  world.weather.presets = {{"clear", {}}, {"rainy", {}}};
  // Seasons and presets are copied from the world with their names and labels. The chosen values
  // are passed through as given.
  const WorldSheetInputs in = worldInputs(&world, "day", "winter", "rainy");
  ASSERT_EQ(in.seasons.size(), 2u);
  EXPECT_EQ(in.seasons[1].name, "winter");
  EXPECT_EQ(in.seasons[1].label->plain, "Cold");
  ASSERT_EQ(in.presets.size(), 2u);
  EXPECT_EQ(in.presets[1].name, "rainy");
  // With no world there is nothing to list.
  EXPECT_TRUE(worldInputs(nullptr, "now", "now", "").seasons.empty());
}

TEST(SettingsSheet, MusicText) {
  struct Case {
    double volume;
    std::string text;
  };
  for (const Case& c :
       {Case{0, "Off"}, Case{0.5, "50%"}, Case{0.004, "Off"}, Case{0.005, "1%"}, Case{1, "100%"}, Case{1.2, "100%"}}) {
    EXPECT_EQ(musicText(c.volume, texts()), c.text) << c.volume;
  }
}

TEST(SettingsSheet, ViewAndWindowSwitches) {
  testing::RecordingChoices choices;
  SettingsSheetInputs inputs{0.5, false, ""};
  inputs.optics = {70, 1.5, 0, true};
  inputs.defaultFov = 62.5;
  inputs.canKeepOnTop = true;
  inputs.canAutostart = true;
  inputs.autostart = true;
  Mounted m(std::make_unique<SettingsSheet>(inputs, choices, choices, texts()));
  SettingsSheet& s = m.widget;

  // The advanced sheet's view controls, showing the record, without its reset.
  EXPECT_EQ(checked(s.view().viewAngle()), "Medium 70°");
  // A turn of 1.5 shows as "+1.5×", while 0.6 and 0.5 in the other tests show as "−" chips.
  EXPECT_EQ(checked(s.view().turnSpeed()), "+1.5×");
  EXPECT_EQ(checked(s.view().smoothing()), "Off");
  EXPECT_TRUE(s.view().centred().on);
  EXPECT_EQ(s.view().reset(), nullptr);
  // This pick is the "optics" line, the first line in asked below.
  m.press(s.view().turnSpeed(), "Follow");

  EXPECT_TRUE(s.windowShown());
  EXPECT_EQ(s.onTop().label(), "Keep on top");
  EXPECT_EQ(s.autostart().label(), "Start with my session");
  EXPECT_FALSE(s.onTop().on);
  EXPECT_TRUE(s.autostart().on);
  m.press(s.onTop().bounds());
  m.press(s.autostart().bounds());
  // onTop started off and autostart on, so the presses ask for the opposite of each.
  EXPECT_EQ(choices.asked, (std::vector<std::string>{"optics", "on top", "no autostart"}));
  ASSERT_EQ(choices.optics.size(), 1u);
  EXPECT_TRUE(choices.optics[0].turn) << "the turn speed was picked";
  // Like the view chips, the switch shows its press before any update arrives.
  EXPECT_TRUE(s.onTop().on) << "a switch shows its press at once";

  // A refused change comes back as the record's state; a host that offers neither hides the part.
  inputs.onTop = false;
  s.update(inputs);
  EXPECT_FALSE(s.onTop().on);
  inputs.canAutostart = false;
  s.update(inputs);
  // The window part stays while either switch is offered, and hides only when neither is.
  EXPECT_TRUE(s.onTopShown());
  EXPECT_FALSE(s.autostartShown());
  inputs.canKeepOnTop = false;
  s.update(inputs);
  EXPECT_FALSE(s.windowShown());
}

TEST(SettingsSheet, SliderActionsNoteAndPages) {
  testing::RecordingChoices choices;
  std::vector<std::string>& events = choices.asked;
  SettingsSheetInputs inputs{0.5, false, ""};
  Mounted m(std::make_unique<SettingsSheet>(inputs, choices, choices, texts()));
  SettingsSheet& s = m.widget;
  EXPECT_EQ(s.music().text, "50%");
  // The slider works on a 0–100 scale, while the choices receive 0–1.
  EXPECT_DOUBLE_EQ(s.music().value(), 50);
  EXPECT_FALSE(s.rateShown());
  // With the second input false, the rate button is hidden and tips sit directly 8 px above share.
  EXPECT_DOUBLE_EQ(s.share().bounds().y - s.tips().bounds().bottom(), 8) << "a hidden rate button takes no room";
  EXPECT_EQ(s.note(), "");

  // Drag to the left end: moving says "music", letting go "commit", and the text follows.
  const Rect in = s.music().input();
  m.root.pointer(PointerPhase::down, in.centre());
  // Dragging to the input's left edge gives 0. The text follows during the drag, before the
  // release commits.
  m.root.pointer(PointerPhase::move, {in.x, in.centre().y});
  EXPECT_EQ(s.music().text, "Off");
  m.root.pointer(PointerPhase::up, {in.x, in.centre().y});
  EXPECT_EQ(events, (std::vector<std::string>{"music 0.000000", "commit 0.000000"}));
  events.clear();

  m.press(s.tips().bounds());
  m.press(s.share().bounds());
  EXPECT_EQ(s.about().label(), "About");
  std::vector<Widget*> links;
  s.about().collectFocusable(links);
  // The about part holds three links in the order support, privacy, terms, as the page lines below
  // show.
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(static_cast<Button*>(links[1])->label(), "Privacy");
  for (Widget* link : links) m.press(link->bounds());
  EXPECT_EQ(events, (std::vector<std::string>{"tips", "share", "page support", "page privacy", "page terms"}));
  EXPECT_EQ(s.tips().label(), "How it works");
  EXPECT_EQ(s.batterySaver().label(), "Battery saver");
  EXPECT_FALSE(s.batterySaver().on);

  struct Note {
    std::string shared;
    std::string text;
  };
  for (const Note& n :
       {Note{"copied", "Link copied"}, Note{"failed", "Could not share"}, Note{"shared", ""}, Note{"", ""}}) {
    // Only "copied" and "failed" produce a note. Any other value, including "", shows none.
    // Setting the second field to true also shows rate.
    s.update({0.25, true, n.shared});
    EXPECT_EQ(s.note(), n.text) << n.shared;
  }
  EXPECT_TRUE(s.rateShown());
  EXPECT_EQ(s.music().text, "25%");
  // The rate button appeared with the update, so it needs a layout before it can be pressed.
  m.layout();
  events.clear();
  m.press(s.rate().bounds());
  EXPECT_EQ(events, std::vector<std::string>{"rate"});
  EXPECT_LT(s.rate().bounds().y, s.share().bounds().y) << "rate sits between tips and share";
}

TEST(SettingsSheet, SkyChoiceNamesBothPlacesAndReportsTheChoice) {
  testing::RecordingChoices choices;
  // SkyInputs gives the current choice, then the room's place and the user's place. Each place is
  // joined to its label with " · " when it is not empty.
  SettingsSheetInputs inputs{0.5, false, "", SkyInputs{"room", "Munich", "Tokyo"}};
  Mounted m(std::make_unique<SettingsSheet>(inputs, choices, choices, texts()));
  SkyChoice& sky = m.widget.sky();
  EXPECT_EQ(labels(sky.chips()), (std::vector<std::string>{"The room's · Munich", "Mine · Tokyo"}));
  EXPECT_EQ(checked(sky.chips()), "The room's · Munich");
  const std::string help = texts().t("sky.help");
  EXPECT_EQ(sky.help(), help);
  EXPECT_GT(sky.bounds().y, m.widget.music().bounds().bottom()) << "under the music slider";
  EXPECT_LT(sky.bounds().bottom(), m.widget.tips().bounds().y) << "over the actions";

  m.press(sky.chips(), "Mine · Tokyo");
  EXPECT_EQ(choices.asked, std::vector<std::string>{"sky mine"});

  // A zone that names no place: "Mine" stands alone and the help line says why.
  m.widget.update({0.5, false, "", SkyInputs{"mine", "Munich", ""}});
  EXPECT_EQ(labels(sky.chips()), (std::vector<std::string>{"The room's · Munich", "Mine"}));
  EXPECT_EQ(checked(sky.chips()), "Mine");
  EXPECT_EQ(sky.help(), help + " " + texts().t("sky.unknown"));
  // A room without a place of its own.
  m.widget.update({0.5, false, "", SkyInputs{"room", "", "Tokyo"}});
  EXPECT_EQ(labels(sky.chips()), (std::vector<std::string>{"The room's", "Mine · Tokyo"}));
  EXPECT_EQ(sky.help(), help);
}

TEST(SettingsSheet, BatterySaverSwitch) {
  testing::RecordingChoices choices;
  SettingsSheetInputs saverOn{0.5, false, ""};
  saverOn.batterySaver = true;
  Mounted m(std::make_unique<SettingsSheet>(saverOn, choices, choices, texts()));
  SettingsSheet& s = m.widget;
  EXPECT_TRUE(s.batterySaver().on) << "shows the record";
  EXPECT_LT(s.music().bounds().bottom(), s.batterySaver().bounds().y) << "under the music";
  EXPECT_LT(s.batterySaver().bounds().bottom(), s.tips().bounds().y) << "over the actions";
  // The saver starts on, so the first press asks for off and the second for on. The switch follows
  // its own presses in between.
  m.press(s.batterySaver().bounds());
  m.press(s.batterySaver().bounds());
  EXPECT_EQ(choices.asked, (std::vector<std::string>{"saver off", "saver on"}));
  // The default inputs have the saver off, and update shows that.
  s.update(SettingsSheetInputs{0.5, false, ""});
  EXPECT_FALSE(s.batterySaver().on) << "a reset elsewhere shows";
}

TEST(AdvancedSheet, CatSectionOnlyWithRoutines) {
  // With no routines the cat section is not built at all, so routines() is nullptr.
  AdvancedSheetInputs inputs{{}, record(2, 250, 0.5, "none", 0, 0), {}, 60};
  testing::RecordingChoices choices;
  Mounted without(std::make_unique<AdvancedSheet>(inputs, choices, texts()));
  EXPECT_EQ(without.widget.routines(), nullptr);

  inputs.routines = catRoutines();
  inputs.routines.push_back("dance");
  Mounted with(std::make_unique<AdvancedSheet>(inputs, choices, texts()));
  ChipGroup* routines = with.widget.routines();
  ASSERT_NE(routines, nullptr);
  const std::vector<std::string> shown = labels(*routines);
  // The fourteen cat routines plus "dance" make 15.
  ASSERT_EQ(shown.size(), 15u);
  EXPECT_EQ(shown[0], "Sleep");
  EXPECT_EQ(shown[13], "Rest");
  EXPECT_EQ(shown[14], "dance") << "a routine without a text shows its name";
  // The first chip starts at the group's own top, so no label row sits above the chips.
  EXPECT_DOUBLE_EQ(routines->chipRects()[0].y, routines->bounds().y) << "bare: no label over the chips";
  with.press(*routines, "Sunbathe");
  with.press(*routines, "Sunbathe");
  EXPECT_EQ(choices.asked, (std::vector<std::string>{"routine sunbathe", "routine sunbathe"}));
  EXPECT_EQ(checked(*routines), "") << "commands never become checked";

  with.press(with.widget.weather().clouds(), "Most");
  ASSERT_EQ(choices.custom.size(), 1u);
  // The "Most" cloud chip reports cover 0.75 as a custom weather through setCustomWeather.
  EXPECT_DOUBLE_EQ(choices.custom[0].cover, 0.75);
  // Top to bottom: routines, then the weather editor, then the settings.
  EXPECT_GT(with.widget.weather().bounds().y, routines->bounds().bottom());
  EXPECT_GT(with.widget.settings().bounds().y, with.widget.weather().bounds().bottom());
}

}  // namespace
}  // namespace nook::ui
