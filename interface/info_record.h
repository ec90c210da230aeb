// The texts of the info card, built once a second by the view: the clock and the date in the
// conventions of the user's region and the device's time zone, the temperature, the weather word and
// icon, and a line on what the cat is doing where. Instants and the time zone are arguments, so
// nothing here reads a clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cat/cat_state.h"
#include "environment/weather_choices.h"
#include "environment/weather_state.h"
#include "ui/info_card.h"
#include "ui/localisation.h"

namespace nook {

// What the cat is doing and where: its running step (between steps, the end of the last one),
// its routine (which tells what it stares at) and its spot (catSpot: "basket", "rug", "desk",
// ...); a leap names where it goes. Empty when no text describes what the cat is doing.
std::string catLine(const ui::Localisation& text, const CatState& cat, std::string_view spot);

// An empty time zone id means the device's own zone. An unknown id counts as UTC.

// The locale times and dates are written in: the language of the shown texts with the region of
// the device's own locale for times, so English texts on a British or Swedish desktop still get
// a 24-hour clock. Without a device locale (or without its region) the texts' locale.
std::string formattingLocale(std::string_view textLocale, std::string_view timeLocale);

// Hour and minute, two digits each, in the locale's own hour cycle: "07:05 PM" for "en-US",
// "19:05" for "de-DE".
std::string clockText(double instantMs, std::string_view locale, std::string_view timeZone = {});
// Short weekday, numeric day and short month in the locale's order: "Mon, Jul 15" for "en-US".
std::string dateText(double instantMs, std::string_view locale, std::string_view timeZone = {});
// The local calendar date as "yyyy-mm-dd"; when it changes between two refreshes a fixed time
// preset is moved to the new day.
std::string localDateKey(double instantMs, std::string_view timeZone = {});

// "now.temperature" with the temperature rounded (halves up).
std::string temperatureText(const ui::Localisation& text, double degrees);
// The summary's text, wrapped in "now.windy" when it is windy.
std::string weatherText(const ui::Localisation& text, const WeatherSummary& summary);

struct InfoSources {
  double now = 0;                 // ms since 1970: the instant the room shows
  double calendar = 0;            // ms since 1970: `now`, moved into a pinned season
  std::string timeZone;           // empty: the device's zone
  WeatherState weather;           // in force, with the live temperature
  std::string stage;              // the current time stage
  const CatState* cat = nullptr;  // none when the room has no cat
  std::string timeLocale;         // the device's locale for times and dates; empty: none
  std::string catSpot;            // where the cat is (catSpot)
};

ui::InfoCardData infoRecord(const ui::Localisation& text, const InfoSources& sources);

}  // namespace nook
