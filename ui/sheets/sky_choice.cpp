/*
 * Builds the sky chips and their help line from the localised texts, then shows the given inputs;
 * update() relabels the chips with the known places and rewrites the help without rebuilding
 * anything.
 */
#include "ui/sheets/sky_choice.h"

namespace nook::ui {

namespace {

// Close enough that the help line reads as the chips' own.
constexpr double helpGap = 8;

// No place gives the choice's text alone; otherwise the "sky.at" text gets the choice and the
// place filled in.
std::string joined(const std::string& choice, const std::string& place, const std::string& at) {
  if (place.empty()) return choice;
  return fillPlaceholders(at, {{"choice", choice}, {"place", place}});
}

}  // namespace

SkyChoice::SkyChoice(const SkyInputs& inputs, std::function<void(const std::string&)> onPick, const Localisation& texts)
    : Column(helpGap),
      roomText_(texts.t("sky.room")),
      mineText_(texts.t("sky.mine")),
      atText_(texts.t("sky.at")),
      helpText_(texts.t("sky.help")),
      unknownText_(texts.t("sky.unknown")),
      onPick_(std::move(onPick)) {
  // The chips' values are the strings the choice reports; their labels start empty until update()
  // fills them.
  chips_ =
      &add(std::make_unique<ChipGroup>(ChipGroupSettings{texts.t("ui.sky")},
                                       std::vector<ChipOption>{{std::string("room"), ""}, {std::string("mine"), ""}},
                                       std::nullopt, [this](const ChipValue& value) {
                                         if (onPick_) onPick_(std::get<std::string>(value));
                                       }));
  help_ = &add(std::make_unique<HelpText>());
  update(inputs);
}

void SkyChoice::update(const SkyInputs& inputs) {
  chips_->select(ChipValue(inputs.choice));
  chips_->setOptionLabel(0, joined(roomText_, inputs.roomPlace, atText_));
  chips_->setOptionLabel(1, joined(mineText_, inputs.ownPlace, atText_));
  // An empty own place appends the unknown text after a space.
  help_->text = inputs.ownPlace.empty() ? helpText_ + " " + unknownText_ : helpText_;
}

}  // namespace nook::ui
