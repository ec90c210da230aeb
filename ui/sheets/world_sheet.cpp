/*
 * Builds the world sheet's three chip groups and turns each pick into one of the keeper's choices.
 * worldInputs collects the world's seasons and presets, and the constructor makes the chips from
 * them. update() only moves the checks, so a changed world needs a new sheet.
 */
#include "ui/sheets/world_sheet.h"

#include "environment/time_stage.h"

namespace nook::ui {

namespace {

// The fixed first chip is labelled from "<group>.<first>" or, without that text, its own name;
// each other chip goes through labelOf with its own label, its text key and its name.
std::vector<ChipOption> labelledChips(std::string_view first, const std::vector<LabelledName>& names,
                                      std::string_view group, const Localisation& texts) {
  const std::string prefix = std::string(group) + ".";
  std::vector<ChipOption> out{{std::string(first), texts.textOr(prefix + std::string(first), first)}};
  for (const LabelledName& n : names) out.push_back({n.name, texts.labelOf(n.label, prefix + n.name, n.name)});
  return out;
}

// A chip group's pick handed to one of the keeper's choices.
template <typename Choose>
std::function<void(const ChipValue&)> reporter(Choose choose) {
  // Each of these groups holds only string values, so the pick is unwrapped as a string before it
  // reaches the keeper.
  return [choose](const ChipValue& v) { choose(std::get<std::string>(v)); };
}

}  // namespace

WorldSheetInputs worldInputs(const WorldDefinition* world, std::string time, std::string season, std::string weather) {
  WorldSheetInputs out{std::move(time), std::move(season), std::move(weather), {}, {}};
  // Without a world both lists stay empty, which leaves only the "now" and "live" chips.
  if (world == nullptr) return out;
  for (const SeasonDefinition& s : world->seasons) out.seasons.push_back({s.name, s.label});
  for (const auto& [name, preset] : world->weather.presets) out.presets.push_back({name, preset.label});
  return out;
}

WorldSheet::WorldSheet(const WorldSheetInputs& inputs, SheetChoices& choices, const Localisation& texts)
    : Column(sectionGap) {
  std::vector<ChipOption> times;
  for (const TimePreset& preset : timePresets) {
    // Each time preset becomes a chip valued by its id and labelled from "time.<id>".
    times.push_back({std::string(preset.id), texts.t("time." + std::string(preset.id))});
  }
  time_ =
      &add(std::make_unique<ChipGroup>(ChipGroupSettings{texts.t("ui.time")}, std::move(times), std::nullopt,
                                       reporter([&choices](const std::string& time) { choices.chooseTime(time); })));
  season_ = &add(std::make_unique<ChipGroup>(
      ChipGroupSettings{texts.t("ui.season")}, labelledChips("now", inputs.seasons, "season", texts), std::nullopt,
      reporter([&choices](const std::string& season) { choices.chooseSeason(season); })));
  weather_ = &add(std::make_unique<ChipGroup>(
      ChipGroupSettings{texts.t("ui.weather")}, labelledChips("live", inputs.presets, "weather", texts), std::nullopt,
      reporter([&choices](const std::string& weather) { choices.chooseWeather(weather); })));
  update(inputs);
}

void WorldSheet::update(const WorldSheetInputs& inputs) {
  time_->select(ChipValue(inputs.time));
  season_->select(ChipValue(inputs.season));
  // A custom weather is none of the chips; so is a choice the world does not offer.
  weather_->select(inputs.weather == "custom" ? std::nullopt : std::optional<ChipValue>(inputs.weather));
}

}  // namespace nook::ui
