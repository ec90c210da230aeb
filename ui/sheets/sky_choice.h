// The settings sheet's "Sky" choice: whose sun and moon the window shows, the room's own place
// ("room") or the user's, found from the device's time zone ("mine"). Each chip names its place
// when it is known ("sky.at" joins the choice's text and the place), and a help line under them says that the weather
// and the seasons stay the room's, and why "mine" has no place when the time zone names none.
//
//   SkyChoice sky({"mine", "Munich", "Tokyo"}, [&](const std::string& choice) { ... }, texts);
//   sky.update(inputs);  // chosen elsewhere (a reset), or the place was found again
#pragma once

#include <functional>
#include <string>

#include "ui/chip_group.h"
#include "ui/localisation.h"
#include "ui/sheets/sheet_layout.h"

namespace nook::ui {

struct SkyInputs {
  std::string choice = "room";  // "room" or "mine"
  std::string roomPlace;        // the room's place name; empty when it has none
  std::string ownPlace;         // the device zone's city; empty when the zone names no place

  bool operator==(const SkyInputs&) const = default;
};

class SkyChoice : public Column {
 public:
  SkyChoice(const SkyInputs& inputs, std::function<void(const std::string&)> onPick, const Localisation& texts);

  void update(const SkyInputs& inputs);

  ChipGroup& chips() { return *chips_; }
  const std::string& help() const { return help_->text; }

 private:
  std::string roomText_;
  std::string mineText_;
  std::string atText_;  // with its {choice} and {place} still open
  std::string helpText_;
  std::string unknownText_;
  std::function<void(const std::string&)> onPick_;
  ChipGroup* chips_ = nullptr;
  HelpText* help_ = nullptr;
};

}  // namespace nook::ui
