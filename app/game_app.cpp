// The main loop: platform events, loop tasks and timers, and paced frames.
#include "app/game_app.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "app/automation.h"
#include "app/input_reader.h"
#include "boot/content_boot.h"
#include "boot/game_view.h"
#include "content/bundle_loader.h"
#include "core/event_loop.h"
#include "core/json.h"
#include "core/signal_bus.h"
#include "core/worker_pool.h"
#include "host/host.h"
#include "interface/game_interface.h"
#include "interface/screen_painter.h"
#include "platform/sdl_audio.h"
#include "room/room_assembly.h"

namespace nook {

namespace {

constexpr double frameIntervalMs = 1000.0 / 60.0;
// How often platform events are polled while no frame is due (hidden window).
constexpr double idlePollMs = 50;
constexpr int workerThreads = 2;

void reportToConsole(const std::string& message) { std::cerr << message << std::endl; }

}  // namespace

struct GameApp::Parts {
  Parts(platform::Surface& surface, Host& host, AppOptions options)
      : surface(surface),
        host(host),
        options(std::move(options)),
        loop([] { return platform::nowMs(); }),
        workers(loop, workerThreads),
        content(loop, host, this->options.dataDir, this->options.apiBase, reportToConsole),
        rooms(
            bus, loop, surface, [] { return platform::epochMs(); }, &screen),
        view(
            loop, bus, surface, host, contentStart(), rooms, [] { return platform::epochMs(); }, reportToConsole) {}

  platform::Surface& surface;
  Host& host;
  AppOptions options;
  EventLoop loop;
  WorkerPool workers;
  SignalBus bus;
  // What the screen holds between frames: the painter notes what it draws, the room's renderer
  // what it shows.
  render::ScreenRecord screen;
  ContentBoot content;
  AssembledRoomBuilder rooms;
  GameView view;
  std::optional<ScreenPainter> painter;
  // The interface; none when no font could be loaded (the room still shows).
  std::optional<GameInterface> interface;
  std::optional<Automation> automation;
  std::optional<InputReader> input;
  FrameTimes frameTimes;
  bool quit = false;

  // Each loaded bundle becomes a candidate for the view's start step, which opens its start
  // room; the update check's outcome follows once the content has started.
  ContentStart contentStart() {
    return [this](StartStep step, std::function<void(Outcome<ContentStarted>)> done) {
      content.start(
          [step](std::shared_ptr<const LoadedContent> loaded, std::string source, Done finished) {
            step(BootCandidate{loaded, std::move(source), loaded->manifest.version, loaded->game.startRoom},
                 std::move(finished));
          },
          [this, done](std::exception_ptr failure) {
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
  }

  // Every event, from the platform or from automation, takes this path: the boot screen's
  // button first while it is shown, else the root view.
  void handleEvent(const platform::Event& event) {
    if (std::holds_alternative<platform::QuitEvent>(event)) {
      quit = true;
      return;
    }
    if (painter && painter->takesInput()) {
      std::optional<ui::BootAction> action;
      if (const auto* pointer = std::get_if<platform::PointerEvent>(&event)) {
        if (pointer->phase == platform::PointerPhase::up) action = painter->press(pointer->x, pointer->y);
      } else if (const auto* key = std::get_if<platform::KeyEvent>(&event)) {
        action = painter->key(key->key);
      }
      if (action == ui::BootAction::retry) view.retry();
      bool stopsHere = std::holds_alternative<platform::PointerEvent>(event) ||
                       std::holds_alternative<platform::WheelEvent>(event) ||
                       std::holds_alternative<platform::KeyEvent>(event);
      if (stopsHere) return;
    }
    if (interface && interface->input(event, loop.now())) return;
    view.input(event);
  }
};

GameApp::GameApp(platform::Surface& surface, Host& host, AppOptions options)
    : parts_(std::make_unique<Parts>(surface, host, std::move(options))) {}

GameApp::~GameApp() = default;

int GameApp::run() {
  Parts& app = *parts_;
  app.painter.emplace(
      app.surface, app.screen, app.loop.now(),
      [&app](std::span<const render::Viewport> areas) {
        RoomRuntime* room = app.view.room();
        return room && room->showPictureAgain(areas);
      },
      reportToConsole);
  if (const ui::TextShaper* shaper = app.painter->shaper()) {
    InterfaceOptions options;
    options.automation = app.options.automation;
    options.siteUrl = app.options.siteUrl;
    options.locales = app.host.locales();
    // Sound only in a real window: a headless run stays silent.
    std::unique_ptr<platform::AudioOutput> audio = app.surface.headless() ? nullptr : platform::openSdlAudio();
    app.interface.emplace(app.loop, app.bus, app.view, app.host, *shaper, std::move(options), std::move(audio),
                          reportToConsole);
  }
  if (app.options.automation) {
    app.automation.emplace(
        app.bus, app.view, app.interface ? &*app.interface : nullptr, app.surface,
        [&app](const platform::Event& event) { app.handleEvent(event); },
        [](const std::string& line) { std::cout << line << '\n'
                                                << std::flush; });
    app.automation->setFrameTimes(&app.frameTimes);
    app.input.emplace(
        app.loop, [&app](std::string line) { app.automation->handleLine(line); }, [&app] { app.quit = true; });
  }
  app.view.mount();

  double nextFrame = app.loop.now();
  while (!app.quit) {
    for (platform::Event& event : app.surface.pollEvents()) app.handleEvent(event);
    app.loop.runReady();
    if (app.quit) break;

    double now = app.loop.now();
    if (app.view.visible() && now >= nextFrame) {
      GameInterface* interface = app.interface ? &*app.interface : nullptr;
      app.painter->paintBackground(
          [interface](ui::Painter& painter) {
            if (interface) interface->paintUnder(painter);
          },
          app.view.pictureFillsWindow());
      app.view.frame(now);
      if (interface) interface->frame(now);
      app.painter->paintOverlay(app.view.bootScreen(), now,
                                [interface, now](ui::Painter& painter, ui::IconTextures& icons) {
                                  if (interface) interface->paintOver(painter, icons, now);
                                });
      app.surface.present();
      app.frameTimes.add(app.loop.now() - now);
      nextFrame = std::max(nextFrame + frameIntervalMs, now);
      now = app.loop.now();
    }
    double wait = app.view.visible() ? nextFrame - now : idlePollMs;
    if (std::optional<double> timer = app.loop.msUntilNextTimer()) wait = std::min(wait, *timer);
    app.loop.waitForWork(std::min(wait, idlePollMs));
  }
  // Pending answers and the reader go before the view they point into.
  app.input.reset();
  app.automation.reset();
  app.interface.reset();
  return 0;
}

}  // namespace nook
