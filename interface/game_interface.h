// Everything the user changes goes through this object: the tool bar under the picture, the
// sheets it opens, the info card, the tip card and the speech line, and behind them the records
// that outlive a run (the settings, the save and the room scripts, the tips, the review prompt)
// and the music. The root view calls its hooks while booting and opening rooms; the app routes
// input through it before the room sees any, and has it paint under and over the room.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boot/game_view.h"
#include "core/event_loop.h"
#include "core/json.h"
#include "core/signal_bus.h"
#include "environment/environment.h"
#include "interface/screen_layout.h"
#include "platform/audio_output.h"
#include "platform/platform.h"
#include "ui/geometry.h"
#include "ui/motion.h"

namespace nook {

struct RoomDefinition;
struct Settings;
struct WeatherState;
struct WorldDefinition;

namespace ui {
struct AdvancedSheetInputs;
class IconTextures;
class Painter;
class TextShaper;
}  // namespace ui

struct InterfaceOptions {
  bool automation = false;  // the advanced sheet is offered only under automated control
  platform::PointerKind pointer = platform::PointerKind::mouse;
  ui::Motion motion = ui::Motion::full;
  std::string siteUrl;               // the product web site, "https://host" (about pages, shared link)
  std::vector<std::string> locales;  // the device's preferred languages
};

class GameInterface {
 public:
  static constexpr double infoRefreshMs = 1000;
  static constexpr double shareNoteMs = 2500;

  // Every reference outlives the interface; `audio` may be null (no sound, e.g. headless).
  GameInterface(EventLoop& loop, SignalBus& bus, GameView& view, Host& host, const ui::TextShaper& shaper,
                InterfaceOptions options, std::unique_ptr<platform::AudioOutput> audio, Reporter report);
  ~GameInterface();
  GameInterface(const GameInterface&) = delete;
  GameInterface& operator=(const GameInterface&) = delete;

  // Hooks of the root view (see GameViewParts).
  std::string prepare(const BootCandidate& candidate);
  EnvSnapshot roomEnvironment(const LoadedContent& content, const std::string& roomId) const;
  void roomOpened(RoomRuntime& room, const std::string& roomId);
  void started();
  void click(const std::string& target);
  CanvasRect placeCanvas(platform::Size window, bool landscape);
  void describe(Json& state) const;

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

 private:
  struct Records;
  struct Widgets;
  struct Dots;

  bool ready() const;
  void applySettings(RoomRuntime& room, bool withLights);
  void refreshInfo();
  void scheduleInfo();
  void scheduleReview();
  void rebuildBar();
  void toggleSheet(const std::string& id);
  void openSheetNow(const std::string& id);
  // The open sheet's controls show the current records again (a choice made elsewhere).
  void refreshSheetContent();
  ui::AdvancedSheetInputs advancedInputs(const Settings& settings, const std::optional<WeatherState>& live,
                                         const WorldDefinition* world, const RoomDefinition* room) const;
  void closeSheet();
  void layoutWidgets();
  void share();
  void setShareNote(std::optional<std::string> note);
  void reset();

  EventLoop& loop_;
  SignalBus& bus_;
  GameView& view_;
  Host& host_;
  const ui::TextShaper& shaper_;
  InterfaceOptions options_;
  Reporter report_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  std::unique_ptr<Records> records_;
  std::unique_ptr<Widgets> widgets_;
  std::unique_ptr<Dots> dots_;  // made on the first paint (needs GL)

  std::optional<std::string> openSheet_;
  std::string roomId_;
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
