// What the sheets ask for when the user picks something. Choices are kept: the keeper of the
// user's choices writes each to the settings record and applies it to the room, the music or the
// window. Requests are the settings sheet's one-off actions (tips, rating, sharing, the about
// pages). Named members rather than callbacks by position, so a wiring cannot swap two choices
// that take the same argument unnoticed. Both outlive the sheets that call them.
#pragma once

#include <string>
#include <string_view>

#include "content/world_definition.h"
#include "ui/sheets/settings_controls.h"

namespace nook::ui {

class SheetChoices {
 public:
  // The lights sheet.
  virtual void toggleLight(const std::string& light) = 0;
  // The world sheet: a time preset id, "now" or a season name, "live" or a weather preset name.
  virtual void chooseTime(const std::string& time) = 0;
  virtual void chooseSeason(const std::string& season) = 0;
  virtual void chooseWeather(const std::string& weather) = 0;
  // The settings sheet. The volume is 0..1; it is heard while the slider moves and kept when
  // the slider is let go.
  virtual void moveMusic(double volume) = 0;
  virtual void releaseMusic(double volume) = 0;
  virtual void chooseSky(const std::string& sky) = 0;  // "room" or "mine"
  virtual void keepOnTop(bool on) = 0;
  virtual void startWithSession(bool on) = 0;
  virtual void setBatterySaver(bool on) = 0;
  // The settings and the advanced sheets.
  virtual void changeOptics(const OpticsChange& change) = 0;
  // The advanced sheet: a cat routine for the next update, an edited custom weather, and every
  // choice but the window's back to its default.
  virtual void requestRoutine(const std::string& routine) = 0;
  virtual void setCustomWeather(const WeatherPreset& weather) = 0;
  virtual void reset() = 0;

 protected:
  ~SheetChoices() = default;
};

class SettingsRequests {
 public:
  virtual void restartTips() = 0;
  virtual void rate() = 0;
  virtual void share() = 0;
  virtual void openPage(std::string_view page) = 0;  // "support", "privacy" or "terms"

 protected:
  ~SettingsRequests() = default;
};

}  // namespace nook::ui
