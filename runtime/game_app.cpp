// The main loop: platform events, loop tasks and timers, and paced frames.
#include "runtime/game_app.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "content/bundle_loader.h"
#include "core/event_loop.h"
#include "core/worker_pool.h"
#include "runtime/automation.h"
#include "runtime/content_boot.h"
#include "runtime/game_view.h"
#include "runtime/input_reader.h"
#include "runtime/room_assembly.h"
#include "runtime/screen_painter.h"
#include "environment/time_stage.h"
#include "runtime/settings.h"
#include "runtime/signal_bus.h"

namespace nook {

namespace {

constexpr double frameIntervalMs = 1000.0 / 60.0;
// How often platform events are polled while no frame is due (hidden window).
constexpr double idlePollMs = 50;
constexpr int workerThreads = 2;

void reportToConsole(const std::string& message) { std::cerr << message << std::endl; }

}  // namespace

struct GameApp::Parts {
  // Members are built in declaration order: loop before workers, content and view, and the
  // default-built bus before view. The initialisers read this->options because the parameter
  // options has already been moved from by then.
  Parts(platform::Surface& surface, Host& host, AppOptions options)
      : surface(surface),
        host(host),
        options(std::move(options)),
        loop([] { return platform::nowMs(); }),
        workers(loop, workerThreads),
        content(loop, host, this->options.dataDir, this->options.apiBase, reportToConsole),
        view(loop, bus, surface, host, viewParts(), [] { return platform::epochMs(); }, reportToConsole) {}

  platform::Surface& surface;
  Host& host;
  AppOptions options;
  EventLoop loop;
  WorkerPool workers;
  SignalBus bus;
  ContentBoot content;
  GameView view;
  std::optional<ScreenPainter> painter;
  std::optional<Automation> automation;
  std::optional<InputReader> input;
  bool quit = false;
  // The settings record of the content that opened the room, and the open room's id.
  std::shared_ptr<const LoadedContent> settingsContent;
  std::optional<SettingsStore> settings;
  std::string openRoomId;

  // The callbacks capture this, so they must not outlive Parts.
  GameViewParts viewParts() {
    GameViewParts parts;
    // Each loaded bundle becomes a candidate for the view's start step, which opens its start
    // room; the update check's outcome follows once the content has started.
    parts.startContent = [this](StartStep step, std::function<void(Outcome<ContentStarted>)> done) {
      content.start(
          [step](std::shared_ptr<const LoadedContent> loaded, std::string source, Done finished) {
            // Each loaded bundle is offered with its manifest version and its game's start room,
            // and finished is passed on to the step, which decides when this candidate is done.
            step(BootCandidate{loaded, std::move(source), loaded->manifest.version, loaded->game.startRoom},
                 std::move(finished));
          },
          [this, done](std::exception_ptr failure) {
            // A failure while starting content ends the view's start step with that failure;
            // otherwise success carries a hook that waits for the update check.
            if (failure) {
              done(Outcome<ContentStarted>::failure(failure));
              return;
            }
            ContentStarted started;
            started.afterUpdateCheck = [this](std::function<void(std::optional<std::string>)> then) {
              content.whenUpdateChecked(std::move(then));
            };
            done(Outcome<ContentStarted>::success(std::move(started)));
          });
    };
    parts.buildRoom = [this](const BootCandidate& candidate, const std::string& roomId,
                             std::function<void(const std::string&)> onClick) {
      RoomParts room = assembleRoom(RoomAssemblyInputs{candidate.content, roomId,
                                                       initialEnvironment(candidate.content, roomId),
                                                       std::move(onClick), &bus, &loop, &surface,
                                                       [] { return platform::epochMs(); }});
      // Kept so that later clicks toggle lamps and switches of the room that is open.
      openRoomId = roomId;
      return room;
    };
    // The lamp or switch the object belongs to flips in the settings record, then in the room.
    parts.handleClick = [this](const std::string& target) {
      RoomRuntime* room = view.room();
      // A click before a room is open, or before any settings record was loaded, does nothing.
      if (!room || !settings) return;
      ClickToggles toggles = settings->clickObject(openRoomId, target);
      using json = nlohmann::ordered_json;
      if (toggles.light) room->callOperation("setLight", json::array({toggles.light->first, toggles.light->second}));
      if (toggles.switchState)
        room->callOperation("setSwitch", json::array({toggles.switchState->first, toggles.switchState->second}));
    };
    parts.roomOpened = [this](RoomRuntime& room, const std::string&) {
      // A room opened while no settings record is loaded gets nothing applied.
      if (settings && settingsContent) applySettings(room, settings->current(), *settingsContent);
    };
    return parts;
  }

  // The time preset, season, weather and view settings of the record, applied to a new room.
  static void applySettings(RoomRuntime& room, const Settings& settings, const LoadedContent& loaded) {
    using json = nlohmann::ordered_json;
    const WorldDefinition* world = loaded.world ? &*loaded.world : nullptr;
    std::optional<double> clock;
    // Without a world there is no location, so the clock passed on stays unset.
    if (world) clock = presetInstant(platform::epochMs(), settings.time, world->location);
    room.setClock(clock);
    // A season of "now" is sent as null; any other name is sent as text.
    room.callOperation("setSeason", json::array({settings.season == "now" ? json() : json(settings.season)}));
    json weather;
    // Custom with a record sends its fields as an object. Custom without one, like live, leaves
    // weather null. Any other name, such as a preset's, goes as text.
    if (settings.weather == "custom" && settings.custom) {
      const WeatherPreset& c = *settings.custom;
      weather = json{{"cover", c.cover}, {"clouds", c.clouds}, {"precip", c.precip}, {"intensity", c.intensity},
                     {"fog", c.fog}, {"snowCover", c.snowCover}, {"windSpeed", c.wind.speed},
                     {"windFrom", c.wind.from}};
    } else if (settings.weather != "live" && settings.weather != "custom") {
      weather = settings.weather;
    }
    room.callOperation("setWeather", json::array({weather}));
    // An unset fov is sent as null.
    room.callOperation("setOptics", json::array({json{{"fov", settings.fov ? json(*settings.fov) : json()},
                                                      {"turn", settings.turn},
                                                      {"smooth", settings.smooth},
                                                      {"centred", settings.centred}}}));
  }

  // The lamps and switches of a room as the settings record has them, read from storage the
  // first time a bundle opens a room.
  EnvSnapshot initialEnvironment(const std::shared_ptr<const LoadedContent>& loaded, const std::string& roomId) {
    // Compared by pointer, so the store is rebuilt only when a different loaded bundle opens a
    // room; further rooms of the same bundle keep the record in memory. The old store is destroyed
    // before the new one is built.
    if (settingsContent != loaded) {
      settings.reset();
      settingsContent = loaded;
      settings.emplace(host, SettingsBundle{loaded->rooms, loaded->world ? &*loaded->world : nullptr});
      settings->load();
    }
    EnvSnapshot env = roomDefinedEnvironment(*loaded, roomId);
    // The room's own definition supplies the ids; the settings record decides each lamp's and
    // switch's state.
    for (auto& [id, on] : env.lights) on = lightOn(settings->current(), roomId, id);
    if (env.switches)
      for (auto& [id, on] : *env.switches) on = switchOn(settings->current(), roomId, id);
    return env;
  }

  // Every event, from the platform or from automation, takes this path: the boot screen's
  // button first while it is shown, else the root view.
  void handleEvent(const platform::Event& event) {
    // Quit is taken here before the boot screen or the view sees it, and run() then leaves its
    // loop.
    if (std::holds_alternative<platform::QuitEvent>(event)) {
      quit = true;
      return;
    }
    if (painter && painter->takesInput()) {
      std::optional<ui::BootAction> action;
      if (const auto* pointer = std::get_if<platform::PointerEvent>(&event)) {
        // Only a pointer release can hit the button; presses and moves are still swallowed below.
        if (pointer->phase == platform::PointerPhase::up) action = painter->press(pointer->x, pointer->y);
      } else if (const auto* key = std::get_if<platform::KeyEvent>(&event)) {
        action = painter->key(key->key);
      }
      if (action == ui::BootAction::retry) view.retry();
      // Pointer, wheel and key events stop at the boot screen even when they hit nothing; events
      // of any other kind also reach the view.
      bool stopsHere = std::holds_alternative<platform::PointerEvent>(event) ||
                       std::holds_alternative<platform::WheelEvent>(event) ||
                       std::holds_alternative<platform::KeyEvent>(event);
      if (stopsHere) return;
    }
    view.input(event);
  }
};

GameApp::GameApp(platform::Surface& surface, Host& host, AppOptions options)
    : parts_(std::make_unique<Parts>(surface, host, std::move(options))) {}

GameApp::~GameApp() = default;

// Builds the painter, starts automation when asked, mounts the view, then loops until quit and
// returns 0.
int GameApp::run() {
  Parts& app = *parts_;
  // The boot screen's clock starts at the loop's current time.
  app.painter.emplace(app.surface, app.loop.now(), reportToConsole);
  if (app.options.automation) {
    app.automation.emplace(
        app.bus, app.view, app.surface, [&app](const platform::Event& event) { app.handleEvent(event); },
        [](const std::string& line) { std::cout << line << '\n' << std::flush; });
    // Each line read goes to automation; the reader's last callback sets quit.
    app.input.emplace(
        app.loop, [&app](std::string line) { app.automation->handleLine(line); }, [&app] { app.quit = true; });
  }
  app.view.mount();

  double nextFrame = app.loop.now();
  while (!app.quit) {
    // Each turn handles platform events before the loop's ready tasks and timers.
    for (platform::Event& event : app.surface.pollEvents()) app.handleEvent(event);
    app.loop.runReady();
    // A quit from an event or a task skips the frame.
    if (app.quit) break;

    double now = app.loop.now();
    // A frame is painted only while the view is visible and its time has come, so a hidden view
    // draws nothing.
    if (app.view.visible() && now >= nextFrame) {
      app.painter->paintBackground();
      app.view.frame(now);
      app.painter->paintOverlay(app.view.bootScreen(), now);
      app.surface.present();
      // A late frame is not caught up: with nextFrame at 100 and now at 150, the next one is due
      // at 150, not 116.67.
      nextFrame = std::max(nextFrame + frameIntervalMs, now);
      // Read again so the wait below accounts for the time the frame took.
      now = app.loop.now();
    }
    // While visible, wait until the next frame; while hidden, wait one idle poll period.
    double wait = app.view.visible() ? nextFrame - now : idlePollMs;
    // A timer due sooner shortens the wait.
    if (std::optional<double> timer = app.loop.msUntilNextTimer()) wait = std::min(wait, *timer);
    // The wait never exceeds idlePollMs, so platform events are polled at least that often.
    app.loop.waitForWork(std::min(wait, idlePollMs));
  }
  // Pending answers and the reader go before the view they point into.
  app.input.reset();
  // Reset after the reader, whose line callback calls into automation.
  app.automation.reset();
  return 0;
}

}  // namespace nook
