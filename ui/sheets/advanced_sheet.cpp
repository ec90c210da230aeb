/*
 * Builds the advanced sheet's sections once and keeps pointers to them, so update() can refresh
 * the weather and view settings in place. Each control's event is forwarded to the SheetChoices
 * given. The lambdas hold it by reference, so it must outlive the sheet.
 */
#include "ui/sheets/advanced_sheet.h"

namespace nook::ui {

std::vector<std::string> catRoutines() { return {catRoutineNames.begin(), catRoutineNames.end()}; }

AdvancedSheet::AdvancedSheet(const AdvancedSheetInputs& inputs, SheetChoices& choices, const Localisation& texts)
    : Column(sectionGap) {
  if (!inputs.routines.empty()) {
    std::vector<ChipOption> routines;
    // A routine without a "routine.<name>" text is labelled by its own name.
    for (const std::string& name : inputs.routines) routines.push_back({name, texts.textOr("routine." + name, name)});
    const std::string cat = texts.t("ui.cat");
    routines_ = &addSection(*this, cat,
                            std::make_unique<ChipGroup>(
                                ChipGroupSettings{cat, true, true}, std::move(routines), std::nullopt,
                                [&choices](const ChipValue& v) { choices.requestRoutine(std::get<std::string>(v)); }));
  }
  weather_ = &addSection(
      *this, texts.t("ui.weather"),
      std::make_unique<WeatherDetails>(
          inputs.weather, WeatherDetailsEvents{[&choices](const WeatherPreset& w) { choices.setCustomWeather(w); }},
          texts));
  settings_ = &addSection(*this, texts.t("ui.settings"),
                          std::make_unique<SettingsControls>(
                              SettingsControlsInputs{inputs.optics, inputs.defaultFov},
                              SettingsControlsEvents{[&choices](const OpticsChange& c) { choices.changeOptics(c); },
                                                     [&choices] { choices.reset(); }},
                              texts));
}

void AdvancedSheet::update(const AdvancedSheetInputs& inputs) {
  // The weather and settings sections are always built, so these pointers are set; only routines_
  // may be null.
  weather_->update(inputs.weather);
  settings_->update({inputs.optics, inputs.defaultFov});
}

}  // namespace nook::ui
