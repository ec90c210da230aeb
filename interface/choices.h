// The keeper of the user's choices: it owns the settings record of the running game and applies
// each choice as it writes it, to the open room, the music or the window. The sheets reach it
// through ui::SheetChoices; a double tap in the room reaches it through clickObject, from the
// click handler the interface gives each room. Until a bundle starts there is no record, and
// every choice is ignored.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "environment/environment.h"
#include "interface/sky_place.h"
#include "records/settings.h"
#include "ui/sheets/sheet_choices.h"

namespace nook {

class Host;
class RoomRuntime;
struct LoadedContent;

namespace ui {
class MusicPlayer;
}

class Choices final : public ui::SheetChoices {
 public:
  // What else has to show a change made here: the lights sheet (a lamp changed), the open sheet
  // (a refused window choice shows as it really is, a reset), and the info card besides when
  // the sky moved to another place.
  enum class Shown { lights, sheet, place };
  // The open room, none between rooms.
  using OpenRoom = std::function<RoomRuntime*()>;

  // Every reference outlives the keeper.
  Choices(OpenRoom openRoom, Host& host, ui::MusicPlayer& music, std::function<void(Shown)> shown);

  // The bundle that starts: the stored record is read against it, the device's place is read,
  // and the window takes the choices the record kept.
  void start(std::shared_ptr<const LoadedContent> content);
  // The record, none before a bundle started.
  const Settings* current() const { return store_ ? &store_->current() : nullptr; }
  const std::string& roomId() const { return roomId_; }
  const OwnPlace& own() const { return own_; }

  // The time stage the room `roomId` opens with: its lamps and switches as the record has them;
  // none before a bundle started.
  std::optional<EnvSnapshot> roomEnvironment(const std::string& roomId) const;
  // The room opened and has not drawn yet: every choice but its lamps applies to it.
  void roomOpened(RoomRuntime& room, const std::string& roomId);
  // A double tap on an object of the open room: the lamp and the switch it belongs to flip.
  void clickObject(const std::string& object);
  // The time preset once more at `nowMs`: a new local date moves its instant to the new day.
  void applyTime(double nowMs);
  // The window entered or left full screen by itself (a key, the window manager).
  void windowFullscreen(bool on);

  void toggleLight(const std::string& light) override;
  void chooseTime(const std::string& time) override;
  void chooseSeason(const std::string& season) override;
  void chooseWeather(const std::string& weather) override;
  void moveMusic(double volume) override;
  void releaseMusic(double volume) override;
  void chooseSky(const std::string& sky) override;
  void keepOnTop(bool on) override;
  void startWithSession(bool on) override;
  void setBatterySaver(bool on) override;
  void changeOptics(const ui::OpticsChange& change) override;
  void requestRoutine(const std::string& routine) override;
  void setCustomWeather(const WeatherPreset& weather) override;
  void reset() override;

 private:
  // The record's choices applied to the room; with its lamps and switches after a reset.
  enum class Lamps { keep, fromRecord };
  void apply(RoomRuntime& room, Lamps lamps);
  std::optional<Location> skyPlace() const;
  // The clock override of the record's time preset at `nowMs`, for the place the sky follows.
  std::optional<double> presetClock(double nowMs) const;
  void setMusic(double volume, VolumeChange change);
  // Runs `body` with the open room, when there is one.
  void withRoom(const std::function<void(RoomRuntime&)>& body);

  OpenRoom openRoom_;
  Host& host_;
  ui::MusicPlayer& music_;
  std::function<void(Shown)> shown_;
  std::shared_ptr<const LoadedContent> content_;
  std::optional<SettingsStore> store_;
  std::string roomId_;
  // The device's zone and its place, read when a bundle starts and when the sky is chosen.
  OwnPlace own_;
};

}  // namespace nook
