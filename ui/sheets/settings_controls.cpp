/*
 * Builds the view settings controls and keeps a copy of the optics they show in inputs_. Each chip
 * or switch press first writes its field into inputs_, then reports only that field through
 * report(), so optics() reflects the latest pick. update() replaces inputs_ wholesale and
 * reselects every control from it. The constructor ends with update(), which fills the standard
 * chip's label and checks the starting chips.
 */
#include "ui/sheets/settings_controls.h"

#include <string>

#include "core/numbers.h"

namespace nook::ui {

namespace {

const std::string standardValue = "standard";

// Angles are shown as whole degrees, rounded by roundHalfUp.
std::string degreesText(double degrees) { return std::to_string(static_cast<long long>(roundHalfUp(degrees))); }

template <std::size_t N>
std::vector<ChipOption> chips(const std::array<NamedChoice, N>& choices, std::string_view group,
                              const Localisation& texts) {
  std::vector<ChipOption> out;
  for (const NamedChoice& c : choices)
    out.push_back({c.value, texts.t(std::string(group) + "." + std::string(c.name))});
  return out;
}

}  // namespace

SettingsControls::SettingsControls(const SettingsControlsInputs& inputs, SettingsControlsEvents events,
                                   const Localisation& texts, bool offerReset)
    : Column(groupGap), inputs_(inputs), events_(std::move(events)), standardText_(texts.t("fov.standard")) {
  std::vector<ChipOption> angles;
  for (const NamedChoice& c : viewAngleChoices) {
    // The standard chip goes between medium and wide, as the angles grow.
    if (c.name == "wide") angles.push_back({standardValue, ""});
    angles.push_back({c.value, texts.t("fov." + std::string(c.name), {{"degrees", degreesText(c.value)}})});
  }
  viewAngle_ = &add(std::make_unique<ChipGroup>(
      ChipGroupSettings{texts.t("ui.viewAngle")}, std::move(angles), std::nullopt, [this](const ChipValue& v) {
        // Only the standard chip holds a string. It maps to no fov, which reports an engaged fov
        // with an empty inner value.
        const double* degrees = std::get_if<double>(&v);
        const std::optional<double> fov = degrees ? std::optional<double>(*degrees) : std::nullopt;
        inputs_.optics.fov = fov;
        report({.fov = fov});
      }));
  turnSpeed_ = &add(std::make_unique<ChipGroup>(ChipGroupSettings{texts.t("ui.turnSpeed")},
                                                chips(turnSpeedChoices, "turn", texts), std::nullopt,
                                                [this](const ChipValue& v) {
                                                  inputs_.optics.turn = std::get<double>(v);
                                                  report({.turn = inputs_.optics.turn});
                                                }));
  smoothing_ = &add(std::make_unique<ChipGroup>(ChipGroupSettings{texts.t("ui.smoothing")},
                                                chips(smoothingChoices, "smooth", texts), std::nullopt,
                                                [this](const ChipValue& v) {
                                                  inputs_.optics.smooth = std::get<double>(v);
                                                  report({.smooth = inputs_.optics.smooth});
                                                }));
  // Unlike the light switches, this switch flips its own display at once from the toggled field.
  // It is built off, and the update() at the end sets the real state.
  centred_ = &add(std::make_unique<ToggleSwitch>(texts.t("ui.centred"), false, [this] {
    inputs_.optics.centred = !inputs_.optics.centred;
    centred_->on = inputs_.optics.centred;
    report({.centred = inputs_.optics.centred});
  }));
  if (offerReset) {
    auto reset = std::make_unique<Button>(ButtonKind::pill, texts.t("ui.reset"), "", [this] {
      if (events_.reset) events_.reset();
    });
    reset_ = reset.get();
    add(std::make_unique<Hug>(std::move(reset)));
  }
  update(inputs);
}

void SettingsControls::update(const SettingsControlsInputs& inputs) {
  inputs_ = inputs;
  const Optics& optics = inputs.optics;
  const std::vector<ChipOption>& angles = viewAngle_->options();
  for (std::size_t i = 0; i < angles.size(); ++i) {
    // The standard chip is relabelled on every update, so a new defaultFov shows, e.g. 75 filling
    // {degrees} in standardText_.
    if (angles[i].value == ChipValue(standardValue)) {
      viewAngle_->setOptionLabel(i, fillPlaceholders(standardText_, {{"degrees", degreesText(inputs.defaultFov)}}));
    }
  }
  // With no fov, the standard chip is checked; otherwise the chip nearestChipValue picks for the
  // number.
  viewAngle_->select(optics.fov ? nearestChipValue(angles, *optics.fov) : ChipValue(standardValue));
  turnSpeed_->select(nearestChipValue(turnSpeed_->options(), optics.turn));
  smoothing_->select(nearestChipValue(smoothing_->options(), optics.smooth));
  centred_->on = optics.centred;
}

void SettingsControls::report(const OpticsChange& change) {
  // Without an optics handler, reports are dropped, but the picks still update inputs_.
  if (events_.optics) events_.optics(change);
}

}  // namespace nook::ui
