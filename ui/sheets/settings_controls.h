// The view settings: view angle chips (narrow 60, medium 70, standard = the room's own angle,
// wide 90), turn speed chips, smoothing chips, the centred-lens switch and, where the owner
// offers it, a reset pill (the advanced sheet; the settings sheet shows the same controls
// without it). Number
// groups check the chip nearest to the setting. A pick shows the new value at once and reports
// only the field it changed; reset is the owner's to carry out.
//
//   SettingsControls controls({settings.optics, room.camera.fov},
//                             {.optics = [&](const OpticsChange& c) { if (c.fov) store.setFov(*c.fov); ... },
//                              .reset = [&] { ... }},
//                             texts);
//   controls.update({newOptics, newDefaultFov});  // after a reset, a room change, ...
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "ui/chip_group.h"
#include "ui/localisation.h"
#include "ui/sheets/sheet_layout.h"
#include "ui/toggle_switch.h"

namespace nook::ui {

// The view settings as the controls show them.
struct Optics {
  std::optional<double> fov;  // degrees; none: the room's own angle
  double turn = 1;
  double smooth = 0.1;
  bool centred = false;
  bool operator==(const Optics&) const = default;
};

// The fields a pick changed; the others are empty. `fov` holds an empty inner value when the
// standard angle (the room's own) was chosen.
struct OpticsChange {
  std::optional<std::optional<double>> fov;
  std::optional<double> turn;
  std::optional<double> smooth;
  std::optional<bool> centred;
  bool operator==(const OpticsChange&) const = default;
};

struct NamedChoice {
  std::string_view name;
  double value;
};

// The standard angle has no number of its own: it sits between medium and wide.
inline constexpr std::array<NamedChoice, 3> viewAngleChoices = {{{"narrow", 60}, {"medium", 70}, {"wide", 90}}};
inline constexpr std::array<NamedChoice, 5> turnSpeedChoices = {
    {{"slowest", 0.5}, {"slow", 0.67}, {"follow", 1}, {"fast", 1.5}, {"fastest", 2}}};
inline constexpr std::array<NamedChoice, 3> smoothingChoices = {{{"off", 0}, {"light", 0.1}, {"soft", 0.25}}};

struct SettingsControlsInputs {
  Optics optics;
  double defaultFov = 60;  // the room camera's angle, shown on the standard chip
};

struct SettingsControlsEvents {
  std::function<void(const OpticsChange&)> optics;
  std::function<void()> reset;
};

class SettingsControls : public Column {
 public:
  SettingsControls(const SettingsControlsInputs& inputs, SettingsControlsEvents events, const Localisation& texts,
                   bool offerReset = true);

  void update(const SettingsControlsInputs& inputs);
  const Optics& optics() const { return inputs_.optics; }

  ChipGroup& viewAngle() { return *viewAngle_; }
  ChipGroup& turnSpeed() { return *turnSpeed_; }
  ChipGroup& smoothing() { return *smoothing_; }
  ToggleSwitch& centred() { return *centred_; }
  // None when the reset pill is not offered.
  Button* reset() { return reset_; }

 private:
  void report(const OpticsChange& change);

  SettingsControlsInputs inputs_;
  SettingsControlsEvents events_;
  std::string standardText_;  // the standard chip's text with its {degrees} still open
  ChipGroup* viewAngle_ = nullptr;
  ChipGroup* turnSpeed_ = nullptr;
  ChipGroup* smoothing_ = nullptr;
  ToggleSwitch* centred_ = nullptr;
  Button* reset_ = nullptr;
};

}  // namespace nook::ui
