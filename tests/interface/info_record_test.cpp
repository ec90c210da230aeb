// The info card's texts: the cat line with every fallback, the clock and the date in the
// locale's own conventions, the temperature's rounding and the local date that moves a fixed
// time preset at midnight.
#include "interface/info_record.h"

#include <gtest/gtest.h>

#include "core/json.h"

namespace nook {
namespace {
// 2024-07-15 23:05 UTC: Monday 19:05 in New York (summer time, UTC-4).
constexpr double mondayEvening = 1721084700000.0;
// One hour in milliseconds; every instant here is in milliseconds since the Unix epoch.
constexpr double hourMs = 3600000.0;
// 2024-07-16 04:00 UTC: midnight in New York; 2024-07-15 16:00 UTC: noon there.
constexpr double newYorkMidnight = 1721102400000.0;
constexpr double newYorkNoon = 1721059200000.0;
constexpr const char* newYork = "America/New_York";

// Installs an English message set from the argument and a German set that only names clear
// weather, then picks from the preferred locales. As the tests below show, de-AT is served by the
// German set and en-GB falls back to en-US.
ui::Localisation textsFrom(const char* english, std::vector<std::string> preferred = {"en-US"}) {
  OrderedMap<Json> messages;
  messages.emplace_back("en-US", Json::parse(english));
  messages.emplace_back("de-DE", Json::parse(R"({"now": {"clear": "Klar"}})"));
  ui::Localisation texts;
  texts.install(messages, preferred);
  return texts;
}

// The shipped cat texts, less a few so that every fallback shows.
ui::Localisation catTexts() {
  return textsFrom(R"({"cat": {
    "line": "{doing} {where}",
    "doing": {"sleep": "Napping", "sit": "Sitting", "stand": "Standing", "walk": "Strolling", "jump": "Jumping",
              "turn": "Turning", "circle": "Circling", "pounce": "Pouncing", "peek": "Hiding"},
    "staring": {"default": "Staring", "window": "Watching the street"},
    "where": {"bed": "on the bed", "sill": "on the windowsill", "basket": "in its basket", "rug": "on the rug",
              "underBed": "under the bed", "floor": "on the floor"},
    "onto": {"desk": "onto the desk", "floor": "down to the floor"}
  }})");
}

// These steps carry only the fields the cat line reads: an act, a move type, or a jump's target
// surface and pounce flag.
PlanStep actStep(Act act) {
  PlanStep step;
  step.type = StepType::act;
  step.act = act;
  return step;
}

PlanStep moveStep(StepType type) {
  PlanStep step;
  step.type = type;
  return step;
}

PlanStep jumpStep(const char* surface, bool pounce = false) {
  PlanStep step = moveStep(StepType::jump);
  step.surface = surface;
  step.pounce = pounce;
  return step;
}

TEST(CatLine, TellsWhatTheCatDoesAndWhereItIs) {
  struct Case {
    const char* name;
    std::optional<PlanStep> step;
    Routine routine;
    const char* surface;
    const char* spot;
    const char* line;
    StepType prevType = StepType::act;
    double crawl = 0;
  };
  // Each row sets the cat's step, routine and surface and the spot it is at. The default prevType
  // of act means the last step was an act, and a crawl above zero marks a crawling walk. The rows
  // cover every fallback: a spot without a where text reads as the floor, a surface off the floor
  // without a text drops the place, an act without a text reads as sitting, and a leap names its
  // target through the onto texts rather than the spot.
  const Case cases[] = {
      {"asleep in the basket", actStep(Act::sleep), Routine::sleep, "floor", "basket", "Napping in its basket"},
      {"the sleep routine on its way to the bed is not in the basket", moveStep(StepType::walk), Routine::sleep,
       "floor", "floor", "Strolling on the floor"},
      {"a doze on the rug", actStep(Act::sleep), Routine::rest, "floor", "rug", "Napping on the rug"},
      {"a spot without a text is on the floor", actStep(Act::sleep), Routine::rest, "floor", "corner",
       "Napping on the floor"},
      {"off the floor the surface names the place", actStep(Act::sleep), Routine::bed, "bed", "bed",
       "Napping on the bed"},
      {"a surface without a text leaves the place out", actStep(Act::sleep), Routine::desk, "desk", "desk", "Napping"},
      {"walking", moveStep(StepType::walk), Routine::explore, "floor", "rug", "Strolling on the rug"},
      {"creeping under the bed falls back to strolling", moveStep(StepType::walk), Routine::hide, "floor", "underBed",
       "Strolling under the bed", StepType::act, 1},
      {"turning on the spot", moveStep(StepType::face), Routine::hunt, "floor", "rug", "Turning on the rug"},
      {"circling before a nap", moveStep(StepType::spin), Routine::sleep, "floor", "basket", "Circling in its basket"},
      {"a leap names where it goes", jumpStep("desk"), Routine::desk, "floor", "floor", "Jumping onto the desk"},
      {"a leap down", jumpStep("floor"), Routine::explore, "bed", "bed", "Jumping down to the floor"},
      {"a leap to a place without a text", jumpStep("sill"), Routine::window, "floor", "floor", "Jumping"},
      {"a pounce stays where it is", jumpStep("floor", true), Routine::hunt, "floor", "rug", "Pouncing on the rug"},
      {"hiding", actStep(Act::peek), Routine::hide, "floor", "underBed", "Hiding under the bed"},
      {"an act without a text falls back to sitting", actStep(Act::knead), Routine::bed, "bed", "bed",
       "Sitting on the bed"},
      {"between two acts the cat sits", std::nullopt, Routine::window, "sill", "sill", "Sitting on the windowsill"},
      {"after a move the cat stands", std::nullopt, Routine::explore, "floor", "floor", "Standing on the floor",
       StepType::walk},
      {"staring is named by the routine", actStep(Act::sitStare), Routine::window, "sill", "sill",
       "Watching the street on the windowsill"},
      {"staring without a routine text", actStep(Act::sitStare), Routine::stare, "floor", "floor",
       "Staring on the floor"},
  };
  // One set of texts serves every row, and a fresh CatState per row keeps fields from leaking
  // between rows.
  const ui::Localisation texts = catTexts();
  for (const Case& c : cases) {
    CatState cat;
    cat.step = c.step;
    cat.routine = c.routine;
    cat.surface = c.surface;
    cat.prevType = c.prevType;
    cat.crawl = c.crawl;
    EXPECT_EQ(catLine(texts, cat, c.spot), c.line) << c.name;
  }
}

TEST(CatLine, EmptyWithoutATextForWhatTheCatDoes) {
  CatState cat;
  cat.surface = "floor";
  // Sitting has a text but staring has none: the staring keys never fall back to sitting.
  const ui::Localisation sittingOnly = textsFrom(R"({"cat": {"doing": {"sit": "Sitting"}}})");
  cat.step = actStep(Act::sitStare);
  EXPECT_EQ(catLine(sittingOnly, cat, "floor"), "");
  cat.step = actStep(Act::loaf);
  EXPECT_EQ(catLine(sittingOnly, cat, "floor"), "Sitting");  // no place text
  cat.step = moveStep(StepType::walk);
  EXPECT_EQ(catLine(sittingOnly, cat, "floor"), "");  // a walk never reads as sitting

  // Here the texts name a place but no doing, so a sleeping cat gets no line at all rather than
  // the place alone.
  const ui::Localisation noCatTexts = textsFrom(R"({"cat": {"where": {"floor": "on the floor"}}})");
  cat.step = actStep(Act::sleep);
  EXPECT_EQ(catLine(noCatTexts, cat, "floor"), "");
}

TEST(ClockAndDate, FollowTheLocalesConventions) {
  struct Case {
    const char* locale;
    double instant;
    const char* clock;
    const char* date;
  };
  // In en-US the clock is twelve-hour with AM and PM and keeps two hour digits, so midnight reads
  // 12:00 AM and noon 12:00 PM. de-DE and en-GB use a 24-hour clock and put the day before the
  // month. New York's midnight already moves the date to Tuesday.
  const Case cases[] = {
      {"en-US", mondayEvening, "07:05 PM", "Mon, Jul 15"},
      {"en-US", mondayEvening - 10 * hourMs, "09:05 AM", "Mon, Jul 15"},  // the hour keeps two digits
      {"en-US", newYorkMidnight, "12:00 AM", "Tue, Jul 16"},
      {"en-US", newYorkNoon, "12:00 PM", "Mon, Jul 15"},
      {"de-DE", mondayEvening, "19:05", "Mo., 15. Juli"},
      {"de-DE", newYorkMidnight, "00:00", "Di., 16. Juli"},
      {"en-GB", mondayEvening, "19:05", "Mon, 15 Jul"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clockText(c.instant, c.locale, newYork), c.clock) << c.locale << " " << c.instant;
    EXPECT_EQ(dateText(c.instant, c.locale, newYork), c.date) << c.locale << " " << c.instant;
  }
}

TEST(FormattingLocale, TheTextsLanguageWithTheDevicesRegion) {
  struct Case {
    const char* texts;
    const char* device;
    const char* locale;
  };
  // The language comes from the texts and the region from the device tag, so en-US texts on an
  // sv-SE device give en-SE. An empty device, or one that is not a tag, keeps the texts' locale. A
  // device with a language only, such as de, keeps the texts' region.
  const Case cases[] = {
      {"en-US", "", "en-US"},      {"en-US", "en-US", "en-US"}, {"en-US", "en-GB", "en-GB"},
      {"en-US", "sv-SE", "en-SE"}, {"de-DE", "de-AT", "de-AT"}, {"de-DE", "de", "de-DE"},
      {"pt-BR", "pt-PT", "pt-PT"}, {"ja-JP", "ja-JP", "ja-JP"}, {"en-US", "not a tag!", "en-US"},
  };
  for (const Case& c : cases) EXPECT_EQ(formattingLocale(c.texts, c.device), c.locale) << c.texts << " " << c.device;
}

// The clock and the date a user sees: texts in `texts` (after the bundle's fallback), times in
// the device's region.
TEST(ClockAndDate, FollowTheUsersRegionEvenInEnglish) {
  struct Case {
    const char* texts;
    const char* device;
    const char* clock;
    const char* date;
  };
  const Case cases[] = {
      {"en-US", "en-US", "07:05 PM", "Mon, Jul 15"},
      {"en-US", "en-GB", "19:05", "Mon, 15 Jul"},
      {"de-DE", "de-DE", "19:05", "Mo., 15. Juli"},
      {"fr-FR", "fr-FR", "19:05", "lun. 15 juil."},
      {"fr-FR", "fr-CA", "19 h 05", "lun. 15 juill."},
      {"es-ES", "es-ES", "19:05", "lun, 15 jul"},
      {"it-IT", "it-IT", "19:05", "lun 15 lug"},
      {"nl-NL", "nl-NL", "19:05", "ma 15 jul"},
      {"pl-PL", "pl-PL", "19:05", "pon., 15 lip"},
      {"pt-BR", "pt-BR", "19:05", "seg., 15 de jul."},
      {"ja-JP", "ja-JP", "19:05", "7月15日(月)"},
      {"en-US", "sv-SE", "19:05", "Mon, 15 Jul"},  // no Swedish texts: English words, Swedish clock
      {"en-US", "de-DE", "19:05", "Mon, 15 Jul"},  // LC_TIME German under English texts
  };
  // The locale is derived first and both formatters then use it, so each row checks the derivation
  // and the formatting together.
  for (const Case& c : cases) {
    const std::string locale = formattingLocale(c.texts, c.device);
    EXPECT_EQ(clockText(mondayEvening, locale, newYork), c.clock) << c.texts << " " << c.device;
    EXPECT_EQ(dateText(mondayEvening, locale, newYork), c.date) << c.texts << " " << c.device;
  }
}

// The instant is 23:05 UTC, so Berlin in summer time, at UTC+2, reads 01:05 on Tuesday the 16th.
TEST(ClockAndDate, TheTimeZoneMovesTheClock) {
  EXPECT_EQ(clockText(mondayEvening, "de-DE", "Europe/Berlin"), "01:05");
  EXPECT_EQ(dateText(mondayEvening, "en-US", "Europe/Berlin"), "Tue, Jul 16");
  EXPECT_EQ(clockText(mondayEvening, "de-DE", "Etc/UTC"), "23:05");
  EXPECT_EQ(clockText(mondayEvening, "de-DE", "No/SuchZone"), "23:05");  // an unknown zone is UTC
}

// Keys are year-month-day in the zone's own calendar, and one millisecond before local midnight
// still belongs to the day before.
TEST(LocalDateKey, ChangesAtLocalMidnight) {
  EXPECT_EQ(localDateKey(newYorkMidnight - 1, newYork), "2024-07-15");
  EXPECT_EQ(localDateKey(newYorkMidnight, newYork), "2024-07-16");
  // An hour earlier it is still the 15th in New York but already the 16th in UTC.
  EXPECT_EQ(localDateKey(newYorkMidnight - hourMs, newYork), "2024-07-15");
  EXPECT_EQ(localDateKey(newYorkMidnight - hourMs, "Etc/UTC"), "2024-07-16");
  // New Year in Tokyo, UTC+9.
  EXPECT_EQ(localDateKey(1704034800000.0 - 1, "Asia/Tokyo"), "2023-12-31");
  EXPECT_EQ(localDateKey(1704034800000.0, "Asia/Tokyo"), "2024-01-01");
}

// Rounds to the nearest degree with halves moving up toward positive infinity. So 2.5 gives 3, but
// -2.5 gives -2 and -0.5 gives 0 with no minus sign, while -0.6 gives -1.
TEST(Temperature, RoundsHalvesUp) {
  const ui::Localisation texts = textsFrom(R"({"now": {"temperature": "{value}°"}})");
  const std::pair<double, const char*> cases[] = {{2.5, "3°"},   {2.49, "2°"},  {-0.5, "0°"},
                                                  {-0.6, "-1°"}, {-2.5, "-2°"}, {21.4, "21°"}};
  for (const auto& [degrees, shown] : cases) EXPECT_EQ(temperatureText(texts, degrees), shown) << degrees;
}

// Texts for the whole card: the temperature, a windy wrapper around the weather text, clear, light
// rain under rain, and a minimal cat line.
const char* infoTexts = R"({
  "now": {"temperature": "{value}°", "windy": "{weather}, windy", "clear": "Clear",
          "rain": {"light": "Light rain"}},
  "cat": {"line": "{doing} {where}", "doing": {"sleep": "Napping", "sit": "Sitting"},
          "where": {"basket": "in its basket", "floor": "on the floor"}}
})";

TEST(InfoRecord, AssemblesEveryField) {
  const ui::Localisation texts = textsFrom(infoTexts);
  CatState cat;
  cat.step = actStep(Act::sleep);
  cat.surface = "floor";
  InfoSources sources;
  sources.now = mondayEvening;
  sources.calendar = mondayEvening + 24 * 10 * hourMs;  // a pinned season moves only the date
  sources.timeZone = newYork;
  sources.weather.precip = "rain";
  sources.weather.intensity = 0.2;
  sources.weather.temperature = 17.5;
  sources.weather.wind.speed = 12;
  sources.stage = "night";
  sources.cat = &cat;
  sources.catSpot = "basket";

  // Rain at this intensity reads as Light rain and, at this wind speed, is wrapped by the windy
  // text. 17.5 degrees rounds up to 18. The time follows now while the date follows calendar, ten
  // days later. The icon is rain.
  const ui::InfoCardData expected{"07:05 PM",          "Thu, Jul 25", "18°",
                                  "Light rain, windy", "rain",        "Napping in its basket"};
  EXPECT_EQ(infoRecord(texts, sources), expected);

  // Without a cat the line is empty. With no precipitation at the night stage, the icon is moon
  // and the weather text is Clear.
  sources.cat = nullptr;
  sources.weather = WeatherState{};  // clear and calm
  sources.weather.temperature = -3.2;
  const ui::InfoCardData noCat{"07:05 PM", "Thu, Jul 25", "-3°", "Clear", "moon", ""};
  EXPECT_EQ(infoRecord(texts, sources), noCat);
}

// With de-AT preferred, the German set serves the texts and the same locale drives formatting, so
// the clock, the date and the clear text are all German. The day stage gives the sun icon.
TEST(InfoRecord, FormatsInTheCurrentLocale) {
  const ui::Localisation texts = textsFrom(infoTexts, {"de-AT"});
  InfoSources sources;
  sources.now = sources.calendar = mondayEvening;
  sources.timeZone = newYork;
  sources.stage = "day";
  const ui::InfoCardData record = infoRecord(texts, sources);
  EXPECT_EQ(record.time, "19:05");
  EXPECT_EQ(record.date, "Mo., 15. Juli");
  EXPECT_EQ(record.weather, "Klar");
  EXPECT_EQ(record.icon, "sun");
}

// The texts fall back to en-US, but timeLocale carries the device's en-GB, so the clock and date
// follow British conventions while the words stay English.
TEST(InfoRecord, FormatsInTheDevicesRegionWhenTheTextsFallBack) {
  const ui::Localisation texts = textsFrom(infoTexts, {"en-GB"});
  InfoSources sources;
  sources.now = sources.calendar = mondayEvening;
  sources.timeZone = newYork;
  sources.stage = "day";
  sources.timeLocale = "en-GB";
  ASSERT_EQ(texts.currentLocale(), "en-US");
  const ui::InfoCardData record = infoRecord(texts, sources);
  EXPECT_EQ(record.time, "19:05");
  EXPECT_EQ(record.date, "Mon, 15 Jul");
  EXPECT_EQ(record.weather, "Clear");
}

}  // namespace
}  // namespace nook
