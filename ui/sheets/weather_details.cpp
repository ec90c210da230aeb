/*
 * Builds and drives the custom weather editor, and works out which weather record it shows. A pick
 * turns the shown record back into a weather state and lets an environment choose helper change
 * one aspect. edit() then makes a whole record from the result, shows it and reports it. Every
 * pick callback reads weather_, so an update() from the owner also changes what the next pick
 * starts from.
 */
#include "ui/sheets/weather_details.h"

#include <string>

#include "environment/weather_choices.h"

namespace nook::ui {

namespace {

// Number chips carry the choice's value, labelled from the text "<group>.<name>".
template <std::size_t N>
std::vector<ChipOption> numberChips(const std::array<NamedValue, N>& choices, std::string_view group,
                                    const Localisation& texts) {
  std::vector<ChipOption> out;
  for (const NamedValue& c : choices) out.push_back({c.value, texts.t(std::string(group) + "." + std::string(c.name))});
  return out;
}

// Name chips carry the name itself as their value, labelled from "<group>.<name>".
template <std::size_t N>
std::vector<ChipOption> nameChips(const std::array<std::string_view, N>& names, std::string_view group,
                                  const Localisation& texts) {
  std::vector<ChipOption> out;
  for (std::string_view name : names)
    out.push_back({std::string(name), texts.t(std::string(group) + "." + std::string(name))});
  return out;
}

// The record as an override laid over a default state, the form the choose helpers edit.
WeatherState stateOf(const WeatherPreset& record) { return applyOverride(WeatherState{}, overrideOf(record)); }

// std::get throws if the variant holds the other type, so number groups are built with numberChips
// and name groups with nameChips.
double numberOf(const ChipValue& value) { return std::get<double>(value); }
const std::string& textOf(const ChipValue& value) { return std::get<std::string>(value); }

}  // namespace

WeatherPreset weatherRecordOf(const WeatherState& weather) { return weatherRecordOf(customRecord(weather)); }

// Starts from a default record, so each field the override leaves empty keeps its default.
WeatherPreset weatherRecordOf(const WeatherOverride& weather) {
  WeatherPreset out;
  out.cover = weather.cover.value_or(out.cover);
  out.clouds = weather.clouds.value_or(out.clouds);
  out.precip = weather.precip.value_or(out.precip);
  out.intensity = weather.intensity.value_or(out.intensity);
  out.fog = weather.fog.value_or(out.fog);
  out.snowCover = weather.snowCover.value_or(out.snowCover);
  out.wind.speed = weather.windSpeed.value_or(out.wind.speed);
  out.wind.from = weather.windFrom.value_or(out.wind.from);
  return out;
}

// Checked in order, and the first match wins. A custom record comes first, then the live snapshot
// (only with the choice "live"), then the world's preset of that name. Anything else ends at the
// default weather.
WeatherPreset weatherInForce(const std::optional<WeatherPreset>& custom, std::string_view choice,
                             const std::optional<WeatherState>& liveSnapshot, const WorldDefinition* world) {
  if (custom) return *custom;
  if (choice == "live" && liveSnapshot) return weatherRecordOf(*liveSnapshot);
  if (world != nullptr) {
    if (const WeatherPreset* preset = findIn(world->weather.presets, choice)) return *preset;
  }
  return weatherRecordOf(defaultWeather());
}

WeatherDetails::WeatherDetails(const WeatherPreset& weather, WeatherDetailsEvents events, const Localisation& texts)
    : Column(groupGap), weather_(weather), events_(std::move(events)) {
  // Each pick edits the record shown at the moment of the pick, not the one at construction.
  wind_ = &add(std::make_unique<ChipGroup>(
      ChipGroupSettings{texts.t("ui.wind")}, numberChips(windSpeedChoices, "wind", texts), std::nullopt,
      [this](const ChipValue& v) { edit(chooseWindSpeed(stateOf(weather_), numberOf(v))); }));
  windFrom_ = &add(std::make_unique<CompassPicker>(texts.t("ui.windFrom"), weather.wind.from, [this](double from) {
    edit(chooseWindFrom(stateOf(weather_), from));
  }));
  // The eight compass labels come from the "compass.<name>" texts, falling back to the raw point
  // name.
  std::array<std::string, 8> points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::string_view name = compassPoints()[i].name;
    points[i] = texts.textOr("compass." + std::string(name), name);
  }
  windFrom_->setPointLabels(std::move(points));
  clouds_ = &add(std::make_unique<ChipGroup>(
      ChipGroupSettings{texts.t("ui.clouds")}, numberChips(coverChoices, "cover", texts), std::nullopt,
      [this](const ChipValue& v) { edit(chooseCover(stateOf(weather_), numberOf(v))); }));
  cloudType_ = &add(std::make_unique<ChipGroup>(
      ChipGroupSettings{texts.t("ui.cloudType")}, nameChips(cloudTypes, "cloud", texts), std::nullopt,
      [this](const ChipValue& v) { edit(chooseClouds(stateOf(weather_), textOf(v))); }));
  fall_ = &add(std::make_unique<ChipGroup>(
      ChipGroupSettings{texts.t("ui.fall")}, nameChips(precipitationKinds, "precip", texts), std::nullopt,
      [this](const ChipValue& v) { edit(choosePrecipitation(stateOf(weather_), textOf(v))); }));
  auto amount = std::make_unique<ChipGroup>(
      ChipGroupSettings{texts.t("ui.amount")}, numberChips(amountChoices, "amount", texts), std::nullopt,
      [this](const ChipValue& v) { edit(chooseAmount(stateOf(weather_), numberOf(v))); });
  // The pointer is taken before ownership moves into the ShowIf, so update() can still check an
  // amount chip while the group is hidden.
  amount_ = amount.get();
  // Starts hidden; the update() below shows it once something falls.
  amountShow_ = &add(std::make_unique<ShowIf>(std::move(amount), false));
  fog_ = &add(std::make_unique<ChipGroup>(
      ChipGroupSettings{texts.t("ui.fog")}, numberChips(fogChoices, "fog", texts), std::nullopt,
      [this](const ChipValue& v) { edit(chooseFog(stateOf(weather_), numberOf(v))); }));
  update(weather);
}

void WeatherDetails::update(const WeatherPreset& weather) {
  weather_ = weather;
  // Number groups check the chip nearest the record's value, and name groups the exact value.
  wind_->select(nearestChipValue(wind_->options(), weather.wind.speed));
  windFrom_->select(weather.wind.from);
  clouds_->select(nearestChipValue(clouds_->options(), weather.cover));
  cloudType_->select(ChipValue(weather.clouds));
  fall_->select(ChipValue(weather.precip));
  amount_->select(nearestChipValue(amount_->options(), weather.intensity));
  amountShow_->show(weather.precip != "none");
  fog_->select(nearestChipValue(fog_->options(), weather.fog));
}

void WeatherDetails::edit(const WeatherOverride& next) {
  // The override becomes a whole record, so any field it leaves unset takes the record default
  // rather than the shown value.
  const WeatherPreset record = weatherRecordOf(next);
  update(record);
  // Reported after the controls show the new record, so the owner's update() finds them current.
  if (events_.custom) events_.custom(record);
}

}  // namespace nook::ui
