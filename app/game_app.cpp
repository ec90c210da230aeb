// The main loop: platform events, loop tasks and timers, and paced frames, one turn at a time.
#include "app/game_app.h"

#include <iostream>
#include <optional>
#include <vector>

#include "app/automation.h"
#include "app/draw_rate.h"
#include "app/frame_pacer.h"
#include "app/input_reader.h"
#include "boot/content_step.h"
#include "boot/root_view.h"
#include "content/bundle_loader.h"
#include "core/event_loop.h"
#include "core/json.h"
#include "core/signal_bus.h"
#include "core/worker_pool.h"
#include "host/host.h"
#include "interface/game_interface.h"
#include "interface/screen_painter.h"
#include "platform/audio_output.h"
#include "platform/freed_memory.h"
#include "platform/preferred_locales.h"
#include "room/room_assembly.h"
#include "ui/boot_texts.h"

namespace nook {

namespace {

// The page build has no threads: its blocking work runs as asynchronous steps instead.
#ifdef __EMSCRIPTEN__
constexpr int workerThreads = 0;
#else
constexpr int workerThreads = 2;
#endif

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
  ContentStep content;
  AssembledRoomBuilder rooms;
  RootView view;
  std::optional<ScreenPainter> painter;
  // The interface; none when no font could be loaded (the room still shows).
  std::optional<GameInterface> interface;
  // Declared after the view and the interface, so pending answers and the reader go first.
  std::optional<Automation> automation;
  std::optional<InputReader> input;
  FrameTimes frameTimes;
  // Restarted once everything is set up: the first frame is due then.
  FramePacer pacer{0};
  Liveliness liveliness;
  bool startFreed = false;  // the memory start-up freed was given back
  bool quit = false;

  void start() {
    painter.emplace(
        surface, screen, loop.now(),
        [this](std::span<const render::Viewport> areas) {
          RoomRuntime* room = view.room();
          return room && room->showPictureAgain(areas);
        },
        reportToConsole);
    painter->setBootTexts(ui::bootTextsFor(host.locales()));
    if (const ui::TextShaper* shaper = painter->shaper()) {
      InterfaceOptions interfaceOptions;
      interfaceOptions.automation = options.automation;
      interfaceOptions.siteUrl = options.siteUrl;
      interfaceOptions.locales = host.locales();
      interfaceOptions.timeLocale = platform::systemTimeLocale();
      interfaceOptions.musicTrack = options.musicTrack;
      // Sound only in a real window: a headless run stays silent.
      std::unique_ptr<platform::AudioOutput> audio = surface.headless() ? nullptr : platform::openAudioOutput();
      interface.emplace(loop, bus, view, host, *shaper, std::move(interfaceOptions), std::move(audio), reportToConsole);
    }
    if (options.automation) {
      Automation::Writer answer = options.automationAnswers;
      if (!answer) answer = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
      automation.emplace(
          bus, view, interface ? &*interface : nullptr, surface,
          [this](const platform::Event& event) { handleEvent(event); }, std::move(answer));
      automation->setFrameTimes(&frameTimes);
      if (!options.automationAnswers)
        input.emplace(
            loop, [this](std::string line) { automation->handleLine(line); }, [this] { quit = true; });
    }
    view.mount();
    pacer = FramePacer(loop.now());
  }

  std::optional<double> frameInterval() const {
    return frameIntervalMs(
        PaceInputs{view.visible(), liveliness.at(loop.now()), interface && interface->batterySaver()});
  }

  // The room and the interface's layers over the page, presented; its making time is recorded.
  void drawFrame(double now) {
    GameInterface* shown = interface ? &*interface : nullptr;
    painter->paintBackground(
        [shown](ui::Painter& painter) {
          if (shown) shown->paintUnder(painter);
        },
        view.pictureFillsWindow());
    view.frame(now);
    if (shown) shown->frame(now);
    painter->paintOverlay(view.bootScreen(), now, [shown, now](ui::Painter& painter, ui::IconTextures& icons) {
      if (shown) shown->paintOver(painter, icons, now);
    });
    // A screen that keeps its frames still shows the last one presented: while nothing was
    // drawn since, a still room and interface cost no copy to the display.
    if (!surface.keepsLastFrame() || screen.changedWhole) {
      surface.present();
    } else if (!screen.changed.empty()) {
      std::vector<platform::PixelRect> changed;
      for (const render::Viewport& area : screen.changed) changed.push_back({area.x, area.y, area.width, area.height});
      surface.presentChanged(changed);
    }
    screen.presented();
    const RoomRuntime* room = view.room();
    if (painter->overlayChanged() || (room && room->movingFast())) liveliness.note(now);
    if (!startFreed && room && room->rendered()) {
      platform::giveBackFreedMemory();
      startFreed = true;
    }
    frameTimes.add(loop.now() - now);
  }

  // Each loaded bundle becomes a candidate for the view's start step, which opens its start
  // room; the update check's outcome follows once the content has started.
  ContentStart contentStart() {
    return [this](StartStep step, std::function<void(Result<ContentStarted>)> done) {
      content.start(
          [step](std::shared_ptr<const LoadedContent> loaded, std::string source, Done finished) {
            step(BootCandidate{loaded, std::move(source), loaded->manifest.version, loaded->game.startRoom},
                 std::move(finished));
          },
          [this, done](Result<void> outcome) {
            if (!outcome.ok()) {
              done(outcome.error());
              return;
            }
            ContentStarted started;
            started.afterUpdateCheck = [this](std::function<void(std::optional<std::string>)> then) {
              content.whenUpdateChecked(std::move(then));
            };
            done(std::move(started));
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
    // What the user does is answered at the full rate (a drag, a hover, a resize).
    if (!std::holds_alternative<platform::VisibilityEvent>(event)) liveliness.note(loop.now());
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
    : parts_(std::make_unique<Parts>(surface, host, std::move(options))) {
  parts_->start();
}

GameApp::~GameApp() = default;

bool GameApp::step() {
  Parts& app = *parts_;
  if (app.quit) return false;
  for (platform::Event& event : app.surface.pollEvents()) app.handleEvent(event);
  app.loop.runReady();
  if (app.quit) return false;

  const double now = app.loop.now();
  const std::optional<double> interval = app.frameInterval();
  if (app.pacer.frameDue(now, interval)) {
    app.drawFrame(now);
    app.pacer.frameStarted(now, *interval);
  }
  return true;
}

double GameApp::msUntilNextStep() const {
  const Parts& app = *parts_;
  return app.pacer.waitMs(app.loop.now(), app.frameInterval(), app.loop.msUntilNextTimer());
}

void GameApp::automationRequest(const std::string& line) {
  if (parts_->automation) parts_->automation->handleLine(line);
}

int GameApp::run() {
  while (step()) parts_->loop.waitForWork(msUntilNextStep());
  return 0;
}

}  // namespace nook
