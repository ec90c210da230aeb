// Boot attempts, the start step, room opening, the speech line, the wake lock and the boot
// screen's dismissal.
#include "boot/root_view.h"

#include <algorithm>
#include <exception>

#include "core/json.h"

namespace nook {

const char* bootPhaseName(BootPhase phase) {
  switch (phase) {
    case BootPhase::checking: return "checking";
    case BootPhase::ready: return "ready";
    case BootPhase::failed: return "failed";
  }
  return "checking";
}

ContentStart noContentStart(EventLoop& loop) {
  return [&loop](StartStep, std::function<void(Result<ContentStarted>)> done) {
    loop.post([done = std::move(done)] { done(Error{"no content on this device starts"}); });
  };
}

RootView::RootView(EventLoop& loop, SignalBus& bus, platform::Surface& surface, Host& host, ContentStart startContent,
                   RoomBuilder& rooms, Clock instant, Reporter report)
    : loop_(loop),
      bus_(bus),
      surface_(surface),
      host_(host),
      startContent_(std::move(startContent)),
      rooms_(rooms),
      instant_(std::move(instant)),
      report_(std::move(report)) {}

RootView::~RootView() {
  alive_.reset();
  if (mounted_) surface_.inhibitScreenSaver(false);
  for (TimerId timer : {speechTimer_, retryTimer_, removeTimer_}) loop_.clearTimeout(timer);
  bus_.cancel(dismissWaiter_);
  if (firstFrame_) {
    bus_.cancel(firstFrame_->waiter);
    loop_.clearTimeout(firstFrame_->timer);
  }
  if (room_) room_->dispose();
}

void RootView::mount() {
  mounted_ = true;
  visible_ = surface_.visible();
  layout();
  // The wake lock is requested at mount when visible, and again whenever the window shows.
  if (visible_) surface_.inhibitScreenSaver(true);
  dismissWaiter_ = bus_.next("rendered", Json::object(), 0, [this](const LoggedSignal&) {
    dismissWaiter_ = 0;
    framesUntilFade_ = 2;
  });
  attempt(0);
}

// [SECTION] Boot attempts

void RootView::attempt(int number) {
  retryTimer_ = 0;
  setBoot(BootPhase::checking);
  StartStep step = [this, alive = lifetime()](BootCandidate candidate, Done done) {
    if (alive.expired()) return;
    startStep(std::move(candidate), std::move(done));
  };
  startContent_(std::move(step), [this, number, alive = lifetime()](Result<ContentStarted> outcome) {
    if (alive.expired()) return;
    if (!outcome.ok()) {
      attemptFailed(number, outcome.error());
      return;
    }
    if (hooks_) hooks_->started();
    // The update check may still be running: its "update" signal comes whenever it finishes.
    if (outcome.value().afterUpdateCheck) {
      outcome.value().afterUpdateCheck([this, alive](std::optional<std::string> staged) {
        if (alive.expired()) return;
        bus_.emit(Signal{{"kind", "update"}, {"version", staged ? Json(*staged) : nullptr}});
      });
    }
  });
}

void RootView::attemptFailed(int number, const Error& error) {
  report_(error.message);
  disposeRoom();
  if (number < retryAttempts) {
    retryTimer_ = loop_.setTimeout(retryPauseMs, [this, number] { attempt(number + 1); });
    return;
  }
  bootScreenFailed_ = bootScreenPresent_;
  setBoot(BootPhase::failed);
}

void RootView::retry() {
  if (boot_.phase != BootPhase::failed) return;
  bootScreenFailed_ = false;
  attempt(0);
}

bool bootTransitionSignals(BootPhase from, BootPhase to) {
  return !(from == BootPhase::failed && to == BootPhase::failed);
}

void RootView::setBoot(BootPhase phase, std::string source, std::string version) {
  bool repeatedFailure = !bootTransitionSignals(boot_.phase, phase);
  boot_.phase = phase;
  boot_.source = std::move(source);
  boot_.version = std::move(version);
  if (phase != BootPhase::ready) boot_.content.reset();
  if (repeatedFailure) return;
  auto textOrNone = [](const std::string& text) { return text.empty() ? Json() : Json(text); };
  bus_.emit(Signal{{"kind", "boot"},
                   {"phase", bootPhaseName(phase)},
                   {"source", textOrNone(boot_.source)},
                   {"version", textOrNone(boot_.version)}});
}

// [SECTION] Start step

void RootView::startStep(BootCandidate candidate, Done done) {
  if (hooks_) {
    try {
      candidate.startRoom = hooks_->prepare(candidate);
    } catch (...) {
      done(caughtError("the start step failed"));
      return;
    }
  }
  started_ = candidate;
  setBoot(BootPhase::ready, candidate.source, candidate.version);
  boot_.content = candidate.content;
  // The room opens once the view has taken the ready state (the canvas is laid out), on the
  // next turn of the loop; it does not wait for a drawn frame, so a hidden window still opens
  // the room and only the first-frame limit waits for visibility.
  loop_.post([this, alive = lifetime(), candidate = std::move(candidate), done = std::move(done)]() mutable {
    if (alive.expired()) return;
    std::uint64_t before = bus_.seq();
    try {
      createRoom(candidate, candidate.startRoom);
      if (hooks_) hooks_->entered();
    } catch (...) {
      done(caughtError("the start step failed"));
      return;
    }
    waitForFirstFrame(before, std::move(done));
  });
}

void RootView::waitForFirstFrame(std::uint64_t after, Done done) {
  firstFrame_ = FirstFrameWait{std::move(done)};
  WaiterId waiter = bus_.next("rendered", Json::object(), after,
                              [this](const LoggedSignal&) { finishFirstFrameWait(Result<void>()); });
  // next() may have completed at once, which already ended the wait.
  if (firstFrame_) {
    firstFrame_->waiter = waiter;
    if (visible_) {
      startFirstFrameTimer();
    } else {
      firstFrame_->waitingForVisible = true;
    }
  }
}

void RootView::startFirstFrameTimer() {
  firstFrame_->waitingForVisible = false;
  firstFrame_->timer = loop_.setTimeout(firstFrameLimitMs, [this] {
    firstFrame_->timer = 0;
    finishFirstFrameWait(Error{"the room was not drawn in time"});
  });
}

void RootView::finishFirstFrameWait(Result<void> result) {
  if (!firstFrame_) return;
  FirstFrameWait wait = std::move(*firstFrame_);
  firstFrame_.reset();
  bus_.cancel(wait.waiter);
  loop_.clearTimeout(wait.timer);
  wait.done(std::move(result));
}

// [SECTION] Rooms

void RootView::openRoom(const std::string& roomId) {
  if (!started_) return;
  try {
    createRoom(*started_, roomId);
  } catch (...) {
    report_(caughtError("an unknown error stopped the boot").message);
  }
}

void RootView::createRoom(const BootCandidate& candidate, const std::string& roomId) {
  std::optional<EnvSnapshot> initial;
  if (hooks_) initial = hooks_->roomEnvironment(roomId);
  // Built before the open room goes, so a room id the content lacks changes nothing.
  std::unique_ptr<Room> room = rooms_.build(RoomOrder{candidate.content, roomId, std::move(initial)});
  disposeRoom();
  room_ = std::make_unique<RoomRuntime>(
      std::move(room), bus_, [this] { return loop_.now(); }, instant_, report_);
  room_->setCanvas(canvas_);
  if (hooks_) hooks_->roomOpened(*room_, roomId);
}

void RootView::disposeRoom() {
  if (!room_) return;
  room_->dispose();
  // The room may be the caller (a click in it opening another room): it is freed only after
  // the current task.
  retired_.push_back(std::move(room_));
  loop_.post([this, alive = lifetime()] {
    if (!alive.expired()) retired_.clear();
  });
}

// [SECTION] Frames, input, visibility

void RootView::frame(double t) {
  // The fade starts on the second frame after the one that drew the room first.
  if (framesUntilFade_ > 0 && --framesUntilFade_ == 0) {
    framesUntilFade_ = -1;
    if (bootScreenPresent_) {
      fadeStart_ = t;
      removeTimer_ = loop_.setTimeout(bootFadeMs, [this] {
        removeTimer_ = 0;
        bootScreenPresent_ = false;
      });
    }
  }
  if (room_) room_->frame(t);
}

void RootView::input(const platform::Event& event) {
  if (const auto* visibility = std::get_if<platform::VisibilityEvent>(&event)) {
    setVisible(visibility->visible);
    return;
  }
  if (std::holds_alternative<platform::ResizeEvent>(event)) {
    layout();
    return;
  }
  if (room_ && boot_.phase == BootPhase::ready) room_->input(event);
}

void RootView::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (mounted_) surface_.inhibitScreenSaver(visible);
  if (visible && firstFrame_ && firstFrame_->waitingForVisible) startFirstFrameTimer();
}

void RootView::layout() {
  platform::Size size = surface_.logicalSize();
  landscape_ = size.width > size.height;
  canvas_ = hooks_ ? hooks_->placeCanvas(size, landscape_)
                   : CanvasRect{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
  if (room_) room_->setCanvas(canvas_);
}

bool RootView::pictureFillsWindow() const {
  const platform::Size size = surface_.logicalSize();
  // After a frame that failed the window may hold anything: it is cleared again.
  return room_ && room_->lastFrameDrawn() && canvas_.left <= 0 && canvas_.top <= 0 && canvas_.width >= size.width &&
         canvas_.height >= size.height;
}

// [SECTION] Speech line and reports

void RootView::say(const std::string& text) {
  said_ = text;
  bus_.emit(Signal{{"kind", "say"}, {"text", text}});
  loop_.clearTimeout(speechTimer_);
  speechTimer_ = loop_.setTimeout(speechMs, [this] {
    speechTimer_ = 0;
    said_.clear();
  });
}

BootScreenState RootView::bootScreen() const {
  BootScreenState screen;
  screen.present = bootScreenPresent_;
  screen.failed = boot_.phase == BootPhase::failed && bootScreenFailed_;
  screen.failurePanelInPage = boot_.phase == BootPhase::failed && !bootScreenFailed_;
  screen.fadeStartMs = fadeStart_;
  if (fadeStart_ && bootScreenPresent_) {
    double elapsed = loop_.now() - *fadeStart_;
    screen.opacity = std::max(0.0, 1.0 - elapsed / bootFadeMs);
  }
  return screen;
}

}  // namespace nook
