// The main loop: platform events, loop tasks and timers, and paced frames.
#include "runtime/game_app.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "core/event_loop.h"
#include "core/worker_pool.h"
#include "runtime/automation.h"
#include "runtime/game_view.h"
#include "runtime/input_reader.h"
#include "runtime/screen_painter.h"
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
  Parts(platform::Surface& surface, Host& host, AppOptions options)
      : surface(surface),
        options(std::move(options)),
        loop([] { return platform::nowMs(); }),
        workers(loop, workerThreads),
        view(loop, bus, surface, host, GameViewParts{noContentStart(loop), {}, {}}, [] { return platform::epochMs(); },
             reportToConsole) {}

  platform::Surface& surface;
  AppOptions options;
  EventLoop loop;
  WorkerPool workers;
  SignalBus bus;
  GameView view;
  std::optional<Automation> automation;
  std::optional<InputReader> input;
  bool quit = false;
};

GameApp::GameApp(platform::Surface& surface, Host& host, AppOptions options)
    : parts_(std::make_unique<Parts>(surface, host, std::move(options))) {}

GameApp::~GameApp() = default;

int GameApp::run() {
  Parts& app = *parts_;
  if (app.options.automation) {
    app.automation.emplace(app.bus, app.view, app.surface, [](const std::string& line) {
      std::cout << line << '\n' << std::flush;
    });
    app.input.emplace(
        app.loop, [&app](std::string line) { app.automation->handleLine(line); }, [&app] { app.quit = true; });
  }
  app.view.mount();

  double nextFrame = app.loop.now();
  while (!app.quit) {
    for (platform::Event& event : app.surface.pollEvents()) {
      if (std::holds_alternative<platform::QuitEvent>(event)) {
        app.quit = true;
      } else {
        app.view.input(event);
      }
    }
    app.loop.runReady();
    if (app.quit) break;

    double now = app.loop.now();
    if (app.view.visible() && now >= nextFrame) {
      paintBackground(app.surface);
      app.view.frame(now);
      app.surface.present();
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
  return 0;
}

}  // namespace nook
