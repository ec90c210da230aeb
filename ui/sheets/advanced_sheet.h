// The advanced sheet's content, three sections under 16 px headings: the cat (command chips
// that ask the cat for a routine; only when routines are given, i.e. in the cat's room), the
// custom weather editor and the view settings.
//
//   AdvancedSheet advanced({hasCat ? catRoutines() : {}, weatherInForce, optics, room.camera.fov}, choices, texts);
//   advanced.update(inputs);  // weather or view settings changed (the routines stay as built)
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/localisation.h"
#include "ui/sheets/settings_controls.h"
#include "ui/sheets/sheet_choices.h"
#include "ui/sheets/sheet_layout.h"
#include "ui/sheets/weather_details.h"

namespace nook::ui {

// The routines the cat can be asked for, in the order their chips show.
inline constexpr std::array<std::string_view, 14> catRoutineNames = {"sleep", "stare",   "window", "desk",  "sunbathe",
                                                                     "hunt",  "explore", "bed",    "groom", "scratch",
                                                                     "books", "stretch", "hide",   "rest"};

// catRoutineNames as the routines input.
std::vector<std::string> catRoutines();

struct AdvancedSheetInputs {
  std::vector<std::string> routines;  // empty: no cat section
  WeatherPreset weather;              // the weather in force
  Optics optics;
  double defaultFov = 60;
};

class AdvancedSheet : public Column {
 public:
  static constexpr std::string_view titleKey = "ui.advanced";

  AdvancedSheet(const AdvancedSheetInputs& inputs, SheetChoices& choices, const Localisation& texts);

  void update(const AdvancedSheetInputs& inputs);

  // None without routines.
  ChipGroup* routines() { return routines_; }
  WeatherDetails& weather() { return *weather_; }
  SettingsControls& settings() { return *settings_; }

 private:
  ChipGroup* routines_ = nullptr;
  WeatherDetails* weather_ = nullptr;
  SettingsControls* settings_ = nullptr;
};

}  // namespace nook::ui
