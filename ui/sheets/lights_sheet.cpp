/*
 * Builds one switch per light and keeps each switch's id beside it, so update() and lightSwitch()
 * can find a switch by a linear search over switches_.
 */
#include "ui/sheets/lights_sheet.h"

namespace nook::ui {

namespace {

// Switches sit closer together than sections: they read as one list.
constexpr double lightSwitchGap = 4;

}  // namespace

LightsSheetInputs lightsInputs(const RoomDefinition& room, const std::function<bool(std::string_view)>& isOn) {
  LightsSheetInputs out;
  // An empty isOn shows every light as off.
  for (const auto& [id, light] : room.lights) out.lights.push_back({id, light.label, isOn && isOn(id)});
  return out;
}

LightsSheet::LightsSheet(const LightsSheetInputs& inputs, SheetChoices& choices, const Localisation& texts)
    : Column(lightSwitchGap) {
  for (const LightEntry& light : inputs.lights) {
    ToggleSwitch& s =
        add(std::make_unique<ToggleSwitch>(texts.labelOf(light.label, "light." + light.id, light.id), light.on,
                                           [&choices, id = light.id] { choices.toggleLight(id); }));
    switches_.emplace_back(light.id, &s);
  }
}

void LightsSheet::update(const LightsSheetInputs& inputs) {
  for (const LightEntry& light : inputs.lights) {
    // Lights missing from inputs keep their current state.
    if (ToggleSwitch* s = lightSwitch(light.id)) s->on = light.on;
  }
}

ToggleSwitch* LightsSheet::lightSwitch(std::string_view id) {
  for (auto& [key, s] : switches_) {
    // With duplicate ids, the first switch wins.
    if (key == id) return s;
  }
  return nullptr;
}

}  // namespace nook::ui
