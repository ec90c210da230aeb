#include "ui/sheets/settings_sheet.h"

#include <algorithm>

#include "core/numbers.h"

namespace nook::ui {

namespace {

constexpr double actionGap = 8;
constexpr double windowSwitchGap = 16;

double sliderValueOf(double volume) { return std::clamp(roundHalfUp(volume * 100), 0.0, 100.0); }

std::string musicTextOf(double sliderValue, const std::string& off, const std::string& percent) {
  if (sliderValue <= 0) return off;
  return fillPlaceholders(percent, {{"value", std::to_string(static_cast<int>(sliderValue))}});
}

}  // namespace

std::string musicText(double volume, const Localisation& texts) {
  return musicTextOf(sliderValueOf(volume), texts.t("ui.off"), texts.t("ui.percent"));
}

SettingsSheet::SettingsSheet(const SettingsSheetInputs& inputs, SettingsSheetEvents events, const Localisation& texts)
    : Column(sectionGap),
      events_(std::move(events)),
      offText_(texts.t("ui.off")),
      percentText_(texts.t("ui.percent")),
      copiedText_(texts.t("settings.copied")),
      failedText_(texts.t("settings.failed")) {
  music_ = &add(std::make_unique<RangeSlider>(
      texts.t("ui.music"), SliderRange{0, 100, 1}, sliderValueOf(inputs.music),
      [this](double v) {
        showMusic(v);
        if (events_.music) events_.music(v / 100);
      },
      [this](double v) {
        showMusic(v);
        if (events_.commit) events_.commit(v / 100);
      }));

  sky_ = &add(std::make_unique<SkyChoice>(
      inputs.sky,
      [this](const std::string& choice) {
        if (events_.sky) events_.sky(choice);
      },
      texts));
  batterySaver_ = &add(std::make_unique<ToggleSwitch>(texts.t("settings.batterySaver"), inputs.batterySaver, [this] {
    batterySaver_->on = !batterySaver_->on;
    if (events_.batterySaver) events_.batterySaver(batterySaver_->on);
  }));
  view_ = &addSection(*this, texts.t("settings.view"),
                      std::make_unique<SettingsControls>(SettingsControlsInputs{inputs.optics, inputs.defaultFov},
                                                         SettingsControlsEvents{[this](const OpticsChange& change) {
                                                           if (events_.optics) events_.optics(change);
                                                         }},
                                                         texts, false));

  auto window = std::make_unique<Column>(headingGap);
  window->add(std::make_unique<Heading>(texts.t("settings.window")));
  auto& switches = window->add(std::make_unique<Column>(windowSwitchGap));
  auto onTop = std::make_unique<ToggleSwitch>(texts.t("settings.onTop"), inputs.onTop, [this] {
    onTop_->on = !onTop_->on;
    if (events_.onTop) events_.onTop(onTop_->on);
  });
  onTop_ = onTop.get();
  onTopShow_ = &switches.add(std::make_unique<ShowIf>(std::move(onTop), inputs.canKeepOnTop));
  auto autostart = std::make_unique<ToggleSwitch>(texts.t("settings.autostart"), inputs.autostart, [this] {
    autostart_->on = !autostart_->on;
    if (events_.autostart) events_.autostart(autostart_->on);
  });
  autostart_ = autostart.get();
  autostartShow_ = &switches.add(std::make_unique<ShowIf>(std::move(autostart), inputs.canAutostart));
  windowShow_ = &add(std::make_unique<ShowIf>(std::move(window), inputs.canKeepOnTop || inputs.canAutostart));

  auto& actions = add(std::make_unique<Column>(actionGap));
  auto action = [this](std::string_view key, std::function<void()>& event, const Localisation& t) {
    return std::make_unique<Button>(ButtonKind::action, t.t(key), "", [&event] {
      if (event) event();
    });
  };
  tips_ = &actions.add(action("settings.tips", events_.tips, texts));
  auto rate = action("settings.rate", events_.rate, texts);
  rate_ = rate.get();
  rateShow_ = &actions.add(std::make_unique<ShowIf>(std::move(rate), inputs.rate));
  share_ = &actions.add(action("settings.share", events_.share, texts));
  note_ = &actions.add(std::make_unique<NoteLine>());

  about_ = &add(std::make_unique<LinkRow>(texts.t("settings.about")));
  for (std::string_view page : {"support", "privacy", "terms"}) {
    about_->add(texts.t("settings." + std::string(page)), [this, page] {
      if (events_.page) events_.page(page);
    });
  }
  update(inputs);
}

std::vector<NamedBox> SettingsSheet::namedControls() const {
  return {{"music", music_->input()},
          {"batterySaver", batterySaver_->bounds()},
          {"tips", tips_->bounds()},
          {"share", share_->bounds()}};
}

void SettingsSheet::showMusic(double sliderValue) { music_->text = musicTextOf(sliderValue, offText_, percentText_); }

void SettingsSheet::update(const SettingsSheetInputs& inputs) {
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
  note_->text = inputs.shared == "copied" ? copiedText_ : inputs.shared == "failed" ? failedText_ : std::string();
}

}  // namespace nook::ui
