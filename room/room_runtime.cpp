// The frame loop of an open room: clamped step, ordered simulation, render, error guards.
#include "room/room_runtime.h"

#include <exception>
#include <stdexcept>

#include "core/assert.h"
#include "room/frame_step.h"
#include "room/picture_rect.h"
#include "room/png_data_url.h"
#include "room/room_signals.h"

namespace nook {

RoomRuntime::RoomRuntime(std::unique_ptr<Room> room, SignalBus& bus, Clock clock, Clock instant, Reporter report)
    : room_(std::move(room)),
      bus_(bus),
      clock_(std::move(clock)),
      instant_(std::move(instant)),
      report_(std::move(report)),
      frameClock_(clock_()) {
  NOOK_ASSERT(room_ != nullptr, "a room runtime needs a room");
}

RoomRuntime::~RoomRuntime() { dispose(); }

template <class Body>
bool RoomRuntime::guard(Body body) {
  try {
    body();
    return true;
  } catch (const std::exception& error) {
    if (!firstErrorReported_) report_(error.what());
    firstErrorReported_ = true;
  } catch (...) {
    if (!firstErrorReported_) report_("an unknown error stopped a frame");
    firstErrorReported_ = true;
  }
  return false;
}

void RoomRuntime::frame(double t) {
  if (disposed_) return;
  guard([&] {
    double dt = frameStep((t - frameClock_) / 1000.0, timeScale_);
    frameClock_ = t;
    simulate(dt);
  });
  bool drawn = guard([&] { render(); });
  lastFrameDrawn_ = drawn;
  if (drawn && !rendered_ && !disposed_) {
    rendered_ = true;
    bus_.emit(renderedSignal());
  }
}

void RoomRuntime::simulate(double dt) {
  if (!paused_) {
    windClock_ += dt;
    room_->stepLeaves(dt);
  }
  room_->stepWriting(dt);
  room_->stepCloseUp(dt);
  room_->stepSwitches(dt);
  room_->stepView(dt);
  room_->stepViewer(dt);
  if (!paused_ && room_->hasCat()) {
    SubSteps steps = catSubSteps(dt);
    for (int i = 0; i < steps.count; ++i) updateCat(steps.each);
  }
}

void RoomRuntime::updateCat(double dt) {
  for (const CatEvent& event : room_->updateCat(dt)) bus_.emit(catSignal(event));
}

void RoomRuntime::render() {
  if (disposed_ || drawsHeld_) return;
  double now = instant_();
  room_->render(RenderInputs{now, clockOverride_.value_or(now), windClock_, showCat_, clockOverride_.has_value()});
}

void RoomRuntime::changeTogether(const std::function<void()>& changes) {
  // An inner hold would release the draws while the outer changes are still being made.
  NOOK_ASSERT(!drawsHeld_, "changeTogether inside changeTogether");
  // Released however the changes end.
  struct Hold {
    explicit Hold(RoomRuntime& runtime) : runtime(runtime) { hold(true); }
    ~Hold() { hold(false); }
    void hold(bool on) {
      runtime.drawsHeld_ = on;
      if (!runtime.disposed_) runtime.room_->holdDraws(on);
    }
    RoomRuntime& runtime;
  };
  try {
    Hold hold(*this);
    changes();
  } catch (...) {
    // What was changed before the failure is drawn now rather than at some later frame; the
    // failure itself is the news, so a draw that fails as well does not replace it.
    try {
      render();
    } catch (...) {
    }
    throw;
  }
  render();
}

void RoomRuntime::pause(bool on) {
  paused_ = on;
  if (!on) return;
  windClock_ = 0;
  room_->clearLeaves();
}

void RoomRuntime::setClock(std::optional<double> instantMs) {
  clockOverride_ = instantMs;
  render();
}

void RoomRuntime::showCat(bool on) {
  showCat_ = on;
  render();
}

void RoomRuntime::advance(double seconds) {
  int updates = inspectionUpdates(seconds);
  if (room_->hasCat()) {
    for (int i = 0; i < updates; ++i) updateCat(inspectionStep);
  }
  render();
}

std::optional<CatEvent> RoomRuntime::advanceUntil(const std::function<bool(const CatEvent&)>& wanted, double seconds) {
  int updates = inspectionUpdates(seconds);
  for (int i = 0; room_->hasCat() && i < updates; ++i) {
    std::optional<CatEvent> found;
    for (const CatEvent& event : room_->updateCat(inspectionStep)) {
      if (!found && wanted(event)) found = event;
      bus_.emit(catSignal(event));
    }
    if (found) {
      render();
      return found;
    }
  }
  render();
  return std::nullopt;
}

std::optional<WindowPoint> RoomRuntime::pointOf(const std::string& objectId) {
  if (disposed_) return std::nullopt;
  std::optional<DevicePoint> device = room_->locate(objectId);
  if (!device) return std::nullopt;
  return windowPointOf(*device, picture_);
}

std::string RoomRuntime::pixels() {
  render();
  if (disposed_) throw std::runtime_error("this room has no picture to read");
  return pngDataUrl(room_->readPixels());
}

bool RoomRuntime::showPictureAgain(std::span<const render::Viewport> areas) {
  if (disposed_) return false;
  // Called from the interface's painting, outside the frame's guards: an error is reported as
  // one in a frame would be, and the screen is then shown whole again.
  bool shown = false;
  guard([&] { shown = room_->showPictureAgain(areas); });
  return shown;
}

void RoomRuntime::setCanvas(const CanvasRect& canvas) {
  canvas_ = canvas;
  picture_ = canvas;
  if (disposed_) return;
  if (std::optional<CanvasRect> fitted = room_->fit(canvas)) picture_ = *fitted;
}

void RoomRuntime::input(const platform::Event& event) {
  if (!disposed_) room_->input(event);
}

std::optional<RoomReport> RoomRuntime::report() const {
  if (disposed_) return std::nullopt;
  return room_->report(instant_());
}

void RoomRuntime::dispose() {
  if (disposed_) return;
  disposed_ = true;
  room_->dispose();
}

}  // namespace nook
