/*
 * Builds the settings sheet: music slider, sky choice, battery saver, view settings without a
 * reset, window switches, actions and about links. Choices go to SheetChoices and one-off requests
 * to SettingsRequests; both are captured by reference and must last as long as the sheet. Raw
 * pointers to the inner widgets let update() push fresh inputs without a rebuild, and optional
 * controls sit in ShowIf wrappers that update() shows or hides. The slider works in whole percent
 * while volumes run 0..1, converted both ways here.
 */
#include "ui/sheets/settings_sheet.h"

#include <algorithm>

#include "core/numbers.h"

namespace nook::ui {

namespace {

constexpr double actionGap = 8;
constexpr double windowSwitchGap = 16;

// Volume to slider percent: 0.5 gives 50, 1.2 gives 120 clamped to 100, and a negative volume
// gives 0.
double sliderValueOf(double volume) { return std::clamp(roundHalfUp(volume * 100), 0.0, 100.0); }

std::string musicTextOf(double sliderValue, const std::string& off, const std::string& percent) {
  // A zero slider reads as the off text; 37 fills {value} in the percent text with 37.
  if (sliderValue <= 0) return off;
  return fillPlaceholders(percent, {{"value", std::to_string(static_cast<int>(sliderValue))}});
}

}  // namespace

std::string musicText(double volume, const Localisation& texts) {
  return musicTextOf(sliderValueOf(volume), texts.t("ui.off"), texts.t("ui.percent"));
}

SettingsSheet::SettingsSheet(const SettingsSheetInputs& inputs, SheetChoices& choices, SettingsRequests& requests,
                             const Localisation& texts)
    : Column(sectionGap),
      offText_(texts.t("ui.off")),
      percentText_(texts.t("ui.percent")),
      copiedText_(texts.t("settings.copied")),
      failedText_(texts.t("settings.failed")) {
  music_ = &add(std::make_unique<RangeSlider>(
      texts.t("ui.music"), SliderRange{0, 100, 1}, sliderValueOf(inputs.music),
      [this, &choices](double v) {
        showMusic(v);
        choices.moveMusic(v / 100);
      },
      [this, &choices](double v) {
        showMusic(v);
        choices.releaseMusic(v / 100);
      }));

  sky_ = &add(std::make_unique<SkyChoice>(
      inputs.sky, [&choices](const std::string& choice) { choices.chooseSky(choice); }, texts));
  batterySaver_ =
      &add(std::make_unique<ToggleSwitch>(texts.t("settings.batterySaver"), inputs.batterySaver, [this, &choices] {
        // The switch flips its own state and reports the new one.
        batterySaver_->on = !batterySaver_->on;
        choices.setBatterySaver(batterySaver_->on);
      }));
  view_ =
      &addSection(*this, texts.t("settings.view"),
                  std::make_unique<SettingsControls>(
                      SettingsControlsInputs{inputs.optics, inputs.defaultFov},
                      SettingsControlsEvents{[&choices](const OpticsChange& change) { choices.changeOptics(change); }},
                      texts, false));

  auto window = std::make_unique<Column>(headingGap);
  window->add(std::make_unique<Heading>(texts.t("settings.window")));
  auto& switches = window->add(std::make_unique<Column>(windowSwitchGap));
  auto onTop = std::make_unique<ToggleSwitch>(texts.t("settings.onTop"), inputs.onTop, [this, &choices] {
    onTop_->on = !onTop_->on;
    choices.keepOnTop(onTop_->on);
  });
  // The raw pointer is taken before the switch moves into its ShowIf, because after the move the
  // unique_ptr is empty.
  onTop_ = onTop.get();
  onTopShow_ = &switches.add(std::make_unique<ShowIf>(std::move(onTop), inputs.canKeepOnTop));
  auto autostart = std::make_unique<ToggleSwitch>(texts.t("settings.autostart"), inputs.autostart, [this, &choices] {
    autostart_->on = !autostart_->on;
    choices.startWithSession(autostart_->on);
  });
  autostart_ = autostart.get();
  autostartShow_ = &switches.add(std::make_unique<ShowIf>(std::move(autostart), inputs.canAutostart));
  // The window section shows only when at least one of its switches can.
  windowShow_ = &add(std::make_unique<ShowIf>(std::move(window), inputs.canKeepOnTop || inputs.canAutostart));

  auto& actions = add(std::make_unique<Column>(actionGap));
  auto action = [&texts](std::string_view key, std::function<void()> pressed) {
    return std::make_unique<Button>(ButtonKind::action, texts.t(key), "", std::move(pressed));
  };
  tips_ = &actions.add(action("settings.tips", [&requests] { requests.restartTips(); }));
  auto rate = action("settings.rate", [&requests] { requests.rate(); });
  rate_ = rate.get();
  rateShow_ = &actions.add(std::make_unique<ShowIf>(std::move(rate), inputs.rate));
  share_ = &actions.add(action("settings.share", [&requests] { requests.share(); }));
  // Empty until update() sets the share result text.
  note_ = &actions.add(std::make_unique<NoteLine>());

  about_ = &add(std::make_unique<LinkRow>(texts.t("settings.about")));
  for (std::string_view page : {"support", "privacy", "terms"}) {
    // Each page comes from a string literal, so the view captured by value stays valid.
    about_->add(texts.t("settings." + std::string(page)), [&requests, page] { requests.openPage(page); });
  }
  update(inputs);
}

std::vector<NamedBox> SettingsSheet::namedControls() const {
  // The music entry is the slider's input row, not its label row.
  return {{"music", music_->input()},
          {"batterySaver", batterySaver_->bounds()},
          {"tips", tips_->bounds()},
          {"share", share_->bounds()}};
}

void SettingsSheet::showMusic(double sliderValue) { music_->text = musicTextOf(sliderValue, offText_, percentText_); }

void SettingsSheet::update(const SettingsSheetInputs& inputs) {
  // setValue does not fire the slider's callbacks, so an update is not reported back to choices;
  // the value text is refreshed by hand.
  music_->setValue(sliderValueOf(inputs.music));
  showMusic(music_->value());
  sky_->update(inputs.sky);
  view_->update({inputs.optics, inputs.defaultFov});
  onTop_->on = inputs.onTop;
  onTopShow_->show(inputs.canKeepOnTop);
  autostart_->on = inputs.autostart;
  autostartShow_->show(inputs.canAutostart);
  windowShow_->show(inputs.canKeepOnTop || inputs.canAutostart);
  batterySaver_->on = inputs.batterySaver;
  rateShow_->show(inputs.rate);
  // Any shared value other than "copied" or "failed" clears the note.
  note_->text = inputs.shared == "copied" ? copiedText_ : inputs.shared == "failed" ? failedText_ : std::string();
}

}  // namespace nook::ui
