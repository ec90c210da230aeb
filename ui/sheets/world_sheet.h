// The world sheet's content: three choice groups, the time of day (the time presets), the season
// ("now" and the world's seasons in file order) and the weather ("live" and the world's presets
// in file order). Seasons and presets are labelled by their own label, else the text
// "season.<name>" / "weather.<name>" when there is one, else the name. While the weather choice
// is "custom" no weather chip is checked. A pick checks its chip and reports the value.
//
//   WorldSheet world(worldInputs(worldOrNull, settings.time, settings.season, settings.weather), choices, texts);
//   world.update(inputs);  // the choices changed elsewhere (a reset)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/local_text.h"
#include "content/world_definition.h"
#include "ui/chip_group.h"
#include "ui/localisation.h"
#include "ui/sheets/sheet_choices.h"
#include "ui/sheets/sheet_layout.h"

namespace nook::ui {

// A season or weather preset as a chip: its name and its own label, if any.
struct LabelledName {
  std::string name;
  std::optional<LocalText> label;
};

struct WorldSheetInputs {
  std::string time = "now";    // a time preset id
  std::string season = "now";  // "now" or a season name
  std::string weather;         // "live", "custom" or a preset name
  // Fixed for the sheet's life; update() reads only the three choices above.
  std::vector<LabelledName> seasons;
  std::vector<LabelledName> presets;
};

// The choices with the world's seasons and presets; no seasons or presets without a world.
WorldSheetInputs worldInputs(const WorldDefinition* world, std::string time, std::string season, std::string weather);

class WorldSheet : public Column {
 public:
  static constexpr std::string_view titleKey = "ui.world";

  WorldSheet(const WorldSheetInputs& inputs, SheetChoices& choices, const Localisation& texts);

  void update(const WorldSheetInputs& inputs);

  ChipGroup& time() { return *time_; }
  ChipGroup& season() { return *season_; }
  ChipGroup& weather() { return *weather_; }

 private:
  ChipGroup* time_ = nullptr;
  ChipGroup* season_ = nullptr;
  ChipGroup* weather_ = nullptr;
};

}  // namespace nook::ui
