// The frame loop of an open room: clamped step, ordered simulation, render, error guards.
#include "room/room_runtime.h"

#include <exception>

#include "core/json.h"
#include "core/number_text.h"
#include "room/frame_step.h"
#include "room/picture_rect.h"
#include "room/png_data_url.h"

namespace nook {

RoomRuntime::RoomRuntime(RoomParts parts, SignalBus& bus, Clock clock, Clock instant, Reporter report)
    : parts_(std::move(parts)),
      bus_(bus),
      clock_(std::move(clock)),
      instant_(std::move(instant)),
      report_(std::move(report)),
      frameClock_(clock_()) {}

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
    bus_.emit(Signal{{"kind", "rendered"}});
  }
}

void RoomRuntime::simulate(double dt) {
  if (!paused_) {
    windClock_ += dt;
    if (parts_.advanceLeaves) parts_.advanceLeaves(dt);
  }
  if (parts_.advanceWriting) parts_.advanceWriting(dt);
  if (parts_.advanceCloseUp) parts_.advanceCloseUp(dt);
  if (parts_.advanceSwitches) parts_.advanceSwitches(dt);
  if (parts_.advanceView) parts_.advanceView(dt);
  if (parts_.advanceViewer) parts_.advanceViewer(dt);
  if (!paused_ && parts_.updateCat) {
    SubSteps steps = catSubSteps(dt);
    for (int i = 0; i < steps.count; ++i) updateCat(steps.each);
  }
}

void RoomRuntime::updateCat(double dt) {
  for (Signal& signal : parts_.updateCat(dt)) bus_.emit(std::move(signal));
}

void RoomRuntime::render() {
  if (disposed_ || !parts_.render) return;
  double now = instant_();
  parts_.render(RenderInputs{now, clockOverride_.value_or(now), windClock_, showCat_, clockOverride_.has_value()});
}

void RoomRuntime::pause(bool on) {
  paused_ = on;
  if (!on) return;
  windClock_ = 0;
  if (parts_.clearLeaves) parts_.clearLeaves();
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
  if (parts_.updateCat) {
    for (int i = 0; i < updates; ++i) updateCat(inspectionStep);
  }
  render();
}

Signal RoomRuntime::advanceUntil(const std::string& kind, const Json& fields, double seconds) {
  int updates = inspectionUpdates(seconds);
  for (int i = 0; parts_.updateCat && i < updates; ++i) {
    std::optional<Signal> found;
    // Every signal of the update reaches the bus, even those after the match.
    for (Signal& signal : parts_.updateCat(inspectionStep)) {
      if (!found && signalMatches(signal, kind, fields)) found = signal;
      bus_.emit(std::move(signal));
    }
    if (found) {
      render();
      return *found;
    }
  }
  render();
  std::string fieldsText = fields.is_null() ? "{}" : fields.dump();
  throw std::runtime_error("no " + kind + " " + fieldsText + " within " + numberText(seconds) + "s of cat time");
}

std::optional<ScreenPoint> RoomRuntime::pointOf(const std::string& objectId) {
  if (!parts_.locate) return std::nullopt;
  std::optional<DevicePoint> device = parts_.locate(objectId);
  if (!device) return std::nullopt;
  return windowPointOf(*device, picture_);
}

std::string RoomRuntime::pixels() {
  render();
  if (!parts_.readPixels) throw std::runtime_error("this room has no picture to read");
  return pngDataUrl(parts_.readPixels());
}

bool RoomRuntime::showPictureAgain(std::span<const render::Viewport> areas) {
  if (disposed_ || !parts_.showPictureAgain) return false;
  // Called from the interface's painting, outside the frame's guards: an error is reported as
  // one in a frame would be, and the screen is then shown whole again.
  bool shown = false;
  guard([&] { shown = parts_.showPictureAgain(areas); });
  return shown;
}

void RoomRuntime::setCanvas(const CanvasRect& canvas) {
  canvas_ = canvas;
  picture_ = canvas;
  if (disposed_ || !parts_.fit) return;
  if (std::optional<CanvasRect> fitted = parts_.fit(canvas)) picture_ = *fitted;
}

void RoomRuntime::input(const platform::Event& event) {
  if (!disposed_ && parts_.input) parts_.input(event);
}

void RoomRuntime::describe(Json& state) const {
  state["timeScale"] = timeScale_;
  if (parts_.describe) parts_.describe(state);
}

std::optional<RoomReport> RoomRuntime::report() const {
  if (disposed_ || !parts_.report) return std::nullopt;
  return parts_.report(instant_());
}

Json RoomRuntime::callOperation(const std::string& name, const Json& args) {
  auto found = parts_.operations.find(name);
  if (found == parts_.operations.end()) throw std::runtime_error(name + " is not available in this room");
  return found->second(args);
}

void RoomRuntime::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (parts_.dispose) parts_.dispose();
}

}  // namespace nook
