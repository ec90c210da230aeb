// The settings sheet's content: the music slider (0..100, "Off" at 0, else a percentage), the
// sky choice (sky_choice.h), the battery saver switch, the view settings (the advanced sheet's controls, without its
// reset), the window switches (keep on top, start with the session; each only where the host offers it, the part only
// when one is), the action buttons (tips, rate - only when a store link is known - and share), a note line for the
// outcome of sharing, and the "about" row of links to the support, privacy and terms pages. Moving the slider is
// `moveMusic`, releasing it `releaseMusic`, each with a volume 0..1; a view pick is `changeOptics` as in the advanced
// sheet; a window switch and the battery saver switch hand over their new state. The buttons and links are requests.
//
//   SettingsSheet settings({store.current().music, !storeLink.empty(), shareNote}, choices, requests, texts);
//   settings.update(inputs);  // a share finished, its note cleared, the volume was reset
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/button.h"
#include "ui/localisation.h"
#include "ui/range_slider.h"
#include "ui/sheets/settings_controls.h"
#include "ui/sheets/sheet_choices.h"
#include "ui/sheets/sheet_layout.h"
#include "ui/sheets/sky_choice.h"
#include "ui/toggle_switch.h"

namespace nook::ui {

struct SettingsSheetInputs {
  double music = 0.5;  // volume 0..1
  bool rate = false;   // whether the rate button shows (a store link is known)
  // The host's answer to the last share while its note lasts: "copied" and "failed" show a
  // note; anything else (empty, "shared") shows none.
  std::string shared;
  SkyInputs sky;
  Optics optics;
  double defaultFov = 60;  // the room camera's angle, shown on the standard chip
  bool canKeepOnTop = false;
  bool onTop = false;
  bool canAutostart = false;
  bool autostart = false;
  bool batterySaver = false;  // the calm room drawn at a lower rate
};

// The slider's text for a volume: "ui.off" at 0, else "ui.percent" with round(volume x 100).
std::string musicText(double volume, const Localisation& texts);

class SettingsSheet : public Column {
 public:
  static constexpr std::string_view titleKey = "ui.settings";

  SettingsSheet(const SettingsSheetInputs& inputs, SheetChoices& choices, SettingsRequests& requests,
                const Localisation& texts);

  void update(const SettingsSheetInputs& inputs);

  RangeSlider& music() { return *music_; }
  SkyChoice& sky() { return *sky_; }
  SettingsControls& view() { return *view_; }
  bool windowShown() const { return windowShow_->shown(); }
  ToggleSwitch& onTop() { return *onTop_; }
  bool onTopShown() const { return onTopShow_->shown(); }
  ToggleSwitch& autostart() { return *autostart_; }
  bool autostartShown() const { return autostartShow_->shown(); }
  ToggleSwitch& batterySaver() { return *batterySaver_; }
  Button& tips() { return *tips_; }
  Button& rate() { return *rate_; }
  bool rateShown() const { return rateShow_->shown(); }
  Button& share() { return *share_; }
  const std::string& note() const { return note_->text; }
  LinkRow& about() { return *about_; }
  // "music" (the slider's input row), "batterySaver", "tips" and "share".
  std::vector<NamedBox> namedControls() const override;

 private:
  void showMusic(double sliderValue);

  std::string offText_;
  std::string percentText_;  // with its {value} still open
  std::string copiedText_;
  std::string failedText_;
  RangeSlider* music_ = nullptr;
  SkyChoice* sky_ = nullptr;
  SettingsControls* view_ = nullptr;
  ShowIf* windowShow_ = nullptr;
  ShowIf* onTopShow_ = nullptr;
  ToggleSwitch* onTop_ = nullptr;
  ShowIf* autostartShow_ = nullptr;
  ToggleSwitch* autostart_ = nullptr;
  ToggleSwitch* batterySaver_ = nullptr;
  Button* tips_ = nullptr;
  ShowIf* rateShow_ = nullptr;
  Button* rate_ = nullptr;
  Button* share_ = nullptr;
  NoteLine* note_ = nullptr;
  LinkRow* about_ = nullptr;
};

}  // namespace nook::ui
