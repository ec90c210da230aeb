// The lights sheet's content: one switch per light of the room, in the room's order, labelled
// by the light's own label, else the text "light.<id>" when there is one, else the id. A switch
// does not flip itself: the owner toggles the light and shows the result with update().
//
//   LightsSheet lights(lightsInputs(room, isOn), choices, texts);  // a press asks choices.toggleLight(id)
//   BottomSheet sheet(texts.t(LightsSheet::titleKey), ...);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/local_text.h"
#include "content/room_definition.h"
#include "ui/localisation.h"
#include "ui/sheets/sheet_choices.h"
#include "ui/sheets/sheet_layout.h"
#include "ui/toggle_switch.h"

namespace nook::ui {

struct LightEntry {
  std::string id;
  std::optional<LocalText> label;  // the room's own label, if any
  bool on = false;
};

struct LightsSheetInputs {
  std::vector<LightEntry> lights;  // in the room's order
};

// The room's lights in its order, each on as `isOn(id)` says.
LightsSheetInputs lightsInputs(const RoomDefinition& room, const std::function<bool(std::string_view)>& isOn);

class LightsSheet : public Column {
 public:
  static constexpr std::string_view titleKey = "ui.lights";

  LightsSheet(const LightsSheetInputs& inputs, SheetChoices& choices, const Localisation& texts);

  // Shows the lights' states; ids the sheet was not built with are ignored.
  void update(const LightsSheetInputs& inputs);

  // The switch of a light, or none.
  ToggleSwitch* lightSwitch(std::string_view id);

 private:
  std::vector<std::pair<std::string, ToggleSwitch*>> switches_;
};

}  // namespace nook::ui
