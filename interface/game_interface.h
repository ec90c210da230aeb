// The interface over the room: the tool bar under the picture, the sheets it opens, the info
// card, the tip card and the speech line, and behind them the records that outlive a run besides
// the user's choices (the save and the room scripts, the tips, the review prompt) and the music.
// The user's choices have their own keeper (choices.h), which the sheets and the room's double
// taps reach directly. It attaches itself to the root view as its BootHooks for as long as it
// lives; the app routes input through it before the room sees any, and has it paint under and
// over the room.
//
// Its members live in files by job: game_interface.cpp (life and read-out), interface_records.cpp
// (the boot hooks and the room's clicks), interface_info.cpp (the info card), interface_sheets.cpp
// (the bar's sheets and the settings sheet's requests), game_interface_screen.cpp (layout, input,
// painting).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/boot_hooks.h"
#include "boot/root_view.h"
#include "core/event_loop.h"
#include "core/signal_bus.h"
#include "environment/environment.h"
#include "interface/choices.h"
#include "interface/screen_layout.h"
#include "platform/audio_output.h"
#include "platform/platform.h"
#include "records/save_state.h"
#include "records/settings.h"
#include "ui/geometry.h"
#include "ui/info_card.h"
#include "ui/motion.h"
#include "ui/music_track.h"
#include "ui/sheets/sheet_choices.h"

namespace nook {

class Room;
struct RoomDefinition;
struct WeatherState;
struct WorldDefinition;

namespace ui {
struct AdvancedSheetInputs;
struct SkyInputs;
struct OpticsChange;
struct SettingsSheetInputs;
class IconTextures;
class Painter;
class TextShaper;
class Widget;
}  // namespace ui

struct InterfaceOptions {
  bool automation = false;  // the advanced sheet is offered only under automated control
  platform::PointerKind pointer = platform::PointerKind::mouse;
  ui::Motion motion = ui::Motion::full;
  std::string siteUrl;               // the product web site, "https://host" (about pages, shared link)
  std::vector<std::string> locales;  // the device's preferred languages
  std::string timeLocale;            // the device's locale for times and dates ("en-GB"); empty: none
  ui::TrackOpener musicTrack;        // the music's track, opened at the first play; none: no music
};

// A bar button where it is on screen.
struct BarButtonReadout {
  std::string id;
  ui::Rect box;
  bool enabled = false;
};

// What inspection reports of the interface: where its pieces are on screen, for drivers that
// press them as a user would, and the records behind them.
struct InterfaceReadout {
  std::optional<SaveState> save;  // none before a bundle started
  std::optional<std::string> sheet;
  std::optional<ui::Rect> sheetBox;
  std::vector<ui::NamedBox> sheetControls;           // the open sheet's named controls, on screen
  std::optional<std::vector<BarButtonReadout>> bar;  // none until the game is ready
  std::optional<ui::Rect> tipBox;                    // while the tip card shows
  std::optional<std::string> tip;                    // the current tip
  std::optional<std::string> notice;                 // the storage notice showing, by text key
  std::optional<Settings> settings;                  // none before a bundle started
  std::optional<ui::InfoCardData> info;
  double musicVolume = 0;
  bool musicPlaying = false;
};

class GameInterface final : public BootHooks, private ui::SettingsRequests {
 public:
  static constexpr double infoRefreshMs = 1000;
  static constexpr double shareNoteMs = 2500;
  // How often the storage is asked whether it has trouble to tell.
  static constexpr double troubleCheckMs = 1000;

  // Every reference outlives the interface; `audio` may be null (no sound, e.g. headless).
  GameInterface(EventLoop& loop, SignalBus& bus, RootView& view, Host& host, const ui::TextShaper& shaper,
                InterfaceOptions options, std::unique_ptr<platform::AudioOutput> audio, Reporter report);
  ~GameInterface() override;
  GameInterface(const GameInterface&) = delete;
  GameInterface& operator=(const GameInterface&) = delete;

  // The root view's hooks (see BootHooks).
  std::string prepare(const BootCandidate& candidate) override;
  std::optional<EnvSnapshot> roomEnvironment(const std::string& roomId) const override;
  void roomOpened(RoomRuntime& room, const std::string& roomId) override;
  void entered() override;
  void started() override;
  CanvasRect placeCanvas(platform::Size window, bool landscape) override;

  InterfaceReadout readout() const;

  // Once per frame, after the room ran: sheet slides, tips.
  void frame(double nowMs);
  // Pointer, wheel and key events that land on the interface; true when used (the room then
  // does not see them). Visibility is watched, never used up.
  bool input(const platform::Event& event, double nowMs);
  // The dotted page and the line under the picture, before the room draws.
  void paintUnder(ui::Painter& painter);
  // Speech line, tip card, bar, info card and the open sheet, after the room drew.
  void paintOver(ui::Painter& painter, ui::IconTextures& icons, double nowMs);

  const std::optional<std::string>& openSheet() const { return openSheet_; }
  // Whether the settings ask for the battery saver's calmer pace.
  bool batterySaver() const;

 private:
  struct Records;
  struct Widgets;
  struct Dots;

  bool ready() const;
  // The open room's controls, none before a room opened.
  Room* room();
  // A double tap on an object of the room: its lamp and switch flip, then its scripts run.
  void click(const std::string& target);
  // What the keeper's change shows besides (see Choices::Shown).
  void showChoice(Choices::Shown shown);
  void refreshInfo();
  void scheduleInfo();
  void scheduleReview();
  void rebuildBar();
  void toggleSheet(const std::string& id);
  void openSheetNow(const std::string& id);
  // The content of the bar's sheet `id`, made from the current records; none when there is
  // nothing to show (no lights in the room).
  std::unique_ptr<ui::Widget> makeSheet(const std::string& id);
  // The open sheet's controls show the current records again (a choice made elsewhere).
  void refreshSheetContent();
  ui::SettingsSheetInputs settingsInputs(const Settings& settings, const RoomDefinition* room);
  ui::AdvancedSheetInputs advancedInputs(const Settings& settings, const std::optional<WeatherState>& live,
                                         const WorldDefinition* world, const RoomDefinition* room) const;
  ui::SkyInputs skyInputs() const;
  void closeSheet();
  void layoutWidgets();
  // The settings sheet's requests.
  void restartTips() override;
  void rate() override;
  void share() override;
  void openPage(std::string_view page) override;
  void setShareNote(std::optional<std::string> note);

  EventLoop& loop_;
  SignalBus& bus_;
  RootView& view_;
  Host& host_;
  const ui::TextShaper& shaper_;
  InterfaceOptions options_;
  Reporter report_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  std::unique_ptr<Records> records_;
  std::unique_ptr<Choices> choices_;
  std::unique_ptr<Widgets> widgets_;
  std::unique_ptr<Dots> dots_;  // made on the first paint (needs GL)

  std::optional<std::string> openSheet_;
  bool atHome_ = true;
  std::optional<std::string> shareNote_;
  TimerId shareTimer_ = 0;
  TimerId infoTimer_ = 0;
  TimerId reviewTimer_ = 0;
  std::string lastDateKey_;
  ScreenLayout layout_;
  ui::Size window_;
  bool landscape_ = false;
  bool visible_ = true;
};

}  // namespace nook
