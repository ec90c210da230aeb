#include "ui/sheets/advanced_sheet.h"

namespace nook::ui {

std::vector<std::string> catRoutines() { return {catRoutineNames.begin(), catRoutineNames.end()}; }

AdvancedSheet::AdvancedSheet(const AdvancedSheetInputs& inputs, AdvancedSheetEvents events, const Localisation& texts)
    : Column(sectionGap), events_(std::move(events)) {
  if (!inputs.routines.empty()) {
    std::vector<ChipOption> routines;
    for (const std::string& name : inputs.routines) routines.push_back({name, texts.textOr("routine." + name, name)});
    const std::string cat = texts.t("ui.cat");
    routines_ = &addSection(*this, cat,
                            std::make_unique<ChipGroup>(ChipGroupSettings{cat, true, true}, std::move(routines),
                                                        std::nullopt, [this](const ChipValue& v) {
                                                          if (events_.pick) events_.pick(std::get<std::string>(v));
                                                        }));
  }
  weather_ =
      &addSection(*this, texts.t("ui.weather"),
                  std::make_unique<WeatherDetails>(inputs.weather, WeatherDetailsEvents{[this](const WeatherPreset& w) {
                                                     if (events_.custom) events_.custom(w);
                                                   }},
                                                   texts));
  settings_ = &addSection(*this, texts.t("ui.settings"),
                          std::make_unique<SettingsControls>(SettingsControlsInputs{inputs.optics, inputs.defaultFov},
                                                             SettingsControlsEvents{[this](const OpticsChange& c) {
                                                                                      if (events_.optics)
                                                                                        events_.optics(c);
                                                                                    },
                                                                                    [this] {
                                                                                      if (events_.reset)
                                                                                        events_.reset();
                                                                                    }},
                                                             texts));
}

void AdvancedSheet::update(const AdvancedSheetInputs& inputs) {
  weather_->update(inputs.weather);
  settings_->update({inputs.optics, inputs.defaultFov});
}

}  // namespace nook::ui
