// A keeper of the user's choices and of the settings sheet's requests that notes what the
// sheets ask of it, one line each ("time dawn", "music 0.500000", "page terms"), in order.
#pragma once

#include <string>
#include <vector>

#include "ui/sheets/sheet_choices.h"

namespace nook::ui::testing {

class RecordingChoices final : public SheetChoices, public SettingsRequests {
 public:
  // Each call appends one line here, in call order. Tests compare the whole vector, so an
  // unexpected extra call or a wrong order fails the test.
  std::vector<std::string> asked;
  // Keeps the full change records, which the single word "optics" in asked leaves out.
  std::vector<OpticsChange> optics;
  // Keeps the full custom records behind each "custom" line in asked.
  std::vector<WeatherPreset> custom;

  void toggleLight(const std::string& light) override { note("light " + light); }
  void chooseTime(const std::string& time) override { note("time " + time); }
  void chooseSeason(const std::string& season) override { note("season " + season); }
  void chooseWeather(const std::string& weather) override { note("preset " + weather); }
  // std::to_string prints a double with six decimals, so 0.5 is noted as "music 0.500000" and 0 as
  // "music 0.000000".
  void moveMusic(double volume) override { note("music " + std::to_string(volume)); }
  void releaseMusic(double volume) override { note("commit " + std::to_string(volume)); }
  void chooseSky(const std::string& sky) override { note("sky " + sky); }
  void keepOnTop(bool on) override { note(on ? "on top" : "not on top"); }
  void startWithSession(bool on) override { note(on ? "autostart" : "no autostart"); }
  void setBatterySaver(bool on) override { note(on ? "saver on" : "saver off"); }
  void changeOptics(const OpticsChange& change) override {
    optics.push_back(change);
    note("optics");
  }
  void requestRoutine(const std::string& routine) override { note("routine " + routine); }
  void setCustomWeather(const WeatherPreset& weather) override {
    custom.push_back(weather);
    note("custom");
  }
  void reset() override { note("reset"); }

  void restartTips() override { note("tips"); }
  void rate() override { note("rate"); }
  void share() override { note("share"); }
  // The string_view is copied into a std::string first, because operator+ needs a std::string
  // operand here.
  void openPage(std::string_view page) override { note("page " + std::string(page)); }

 private:
  // Takes the line by value and moves it into asked, so the temporaries built by the callers are
  // not copied again.
  void note(std::string line) { asked.push_back(std::move(line)); }
};

}  // namespace nook::ui::testing
