// The custom weather editor: wind speed chips, the wind direction compass, cloud cover, cloud
// type, rain or snow, the amount (only while something falls) and fog. Number groups check the
// chip nearest to the record's value. Every pick builds a whole new record from the one shown
// (choosing rain on a dry record brings the steady amount; snow also covers the ground), shows
// it at once and reports it through `custom`.
//
//   WeatherDetails details(shownRecord, {.custom = [&](const WeatherPreset& w) { ... }}, texts);
//   details.update(recordNowInForce);  // after the owner applied it, or when the weather changed
//
// After update() the owner lays the tree out again: the amount group may have come or gone.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "content/world_definition.h"
#include "environment/weather_state.h"
#include "ui/chip_group.h"
#include "ui/compass_picker.h"
#include "ui/localisation.h"
#include "ui/sheets/sheet_layout.h"

namespace nook::ui {

// The record that shows a weather state (its temperature and any label dropped).
WeatherPreset weatherRecordOf(const WeatherState& weather);
// A whole override as a record; absent fields keep the record defaults.
WeatherPreset weatherRecordOf(const WeatherOverride& weather);

// The record the editor shows: the custom record when there is one, else the live snapshot
// while the choice is "live", else the chosen preset of the world, else the default weather.
WeatherPreset weatherInForce(const std::optional<WeatherPreset>& custom, std::string_view choice,
                             const std::optional<WeatherState>& liveSnapshot, const WorldDefinition* world);

struct WeatherDetailsEvents {
  std::function<void(const WeatherPreset&)> custom;
};

class WeatherDetails : public Column {
 public:
  WeatherDetails(const WeatherPreset& weather, WeatherDetailsEvents events, const Localisation& texts);

  // Shows another record without rebuilding the controls.
  void update(const WeatherPreset& weather);
  const WeatherPreset& weather() const { return weather_; }

  ChipGroup& wind() { return *wind_; }
  CompassPicker& windFrom() { return *windFrom_; }
  ChipGroup& clouds() { return *clouds_; }
  ChipGroup& cloudType() { return *cloudType_; }
  ChipGroup& fall() { return *fall_; }
  ChipGroup& amount() { return *amount_; }
  ChipGroup& fog() { return *fog_; }
  bool amountShown() const { return amountShow_->shown(); }

 private:
  void edit(const WeatherOverride& next);

  WeatherPreset weather_;
  WeatherDetailsEvents events_;
  ChipGroup* wind_ = nullptr;
  CompassPicker* windFrom_ = nullptr;
  ChipGroup* clouds_ = nullptr;
  ChipGroup* cloudType_ = nullptr;
  ChipGroup* fall_ = nullptr;
  ShowIf* amountShow_ = nullptr;
  ChipGroup* amount_ = nullptr;
  ChipGroup* fog_ = nullptr;
};

}  // namespace nook::ui
