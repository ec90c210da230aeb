// One open room and its frame loop. The app calls `frame` once per display refresh while the
// window is visible; each frame simulates a clamped step and renders, each half inside its own
// error guard, so a failing piece costs one report and never stops the loop. The inspection
// operations (time scale, pause, fixed-step advance, screen points, pixels) live here too; what
// the user changes in the room goes to `room()`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/event_loop.h"
#include "core/signal_bus.h"
#include "room/room.h"

namespace nook {

using Reporter = std::function<void(const std::string& message)>;

class RoomRuntime {
 public:
  // `clock` is the monotonic frame clock (ms) and `instant` the wall clock (ms since 1970);
  // the frame clock starts at the current time.
  RoomRuntime(std::unique_ptr<Room> room, SignalBus& bus, Clock clock, Clock instant, Reporter report);
  ~RoomRuntime();
  RoomRuntime(const RoomRuntime&) = delete;
  RoomRuntime& operator=(const RoomRuntime&) = delete;

  // One animation frame stamped `t` (ms on the frame clock).
  void frame(double t);
  // Draws at once, outside a frame, after an operation that changes what is seen. Errors go to
  // the caller.
  void render();
  // Makes the changes (the room's, the clock's) drawing nothing until all are made, then draws
  // once: each alone would draw the whole picture and its shadows again, as many times over as
  // there are changes, when the stored settings are applied to a room that opens. Not nested.
  void changeTogether(const std::function<void()>& changes);

  // The room's lamps, weather, viewer and cat, as the interface and automation change them.
  Room& room() { return *room_; }
  const Room& room() const { return *room_; }

  void setTimeScale(double scale) { timeScale_ = scale; }
  double timeScale() const { return timeScale_; }
  // Pausing stops the cat, the falling leaves and the wind clock, and resets the wind clock.
  void pause(bool on);
  bool paused() const { return paused_; }
  void showCat(bool on);
  bool catShown() const { return showCat_; }
  bool hasCat() const { return room_->hasCat(); }

  // `seconds` of cat time in fixed 1/60 s updates, then a render.
  void advance(double seconds);
  // Like advance, stopping after the first update with a cat event that `wanted` accepts;
  // answers that event, or none once `seconds` of cat time passed without one. Every event of
  // every update reaches the bus, even those after the match.
  std::optional<CatEvent> advanceUntil(const std::function<bool(const CatEvent&)>& wanted, double seconds);
  // The window point where the object is drawn, or none when it is not visible.
  std::optional<WindowPoint> pointOf(const std::string& objectId);
  // Renders, then answers the canvas as a PNG data URL.
  std::string pixels();
  // Shows the picture as last shown again in these rectangles of the screen (GL pixels); false
  // when it cannot (nothing shown yet, or the room is gone).
  bool showPictureAgain(std::span<const render::Viewport> areas);

  // A fixed instant (ms since 1970) instead of the real clock for the sky, the clock faces and
  // the lit windows, or none for the real clock; draws at once.
  void setClock(std::optional<double> instantMs);
  std::optional<double> clockOverride() const { return clockOverride_; }
  // The instant the room shows: the clock override, else the real one.
  double now() const { return clockOverride_.value_or(instant_()); }
  double windClock() const { return windClock_; }
  bool rendered() const { return rendered_; }
  // Whether the last frame drew the room without an error.
  bool lastFrameDrawn() const { return lastFrameDrawn_; }

  // The picture's container; the picture itself may fill only part of it (a tall window).
  void setCanvas(const CanvasRect& canvas);
  const CanvasRect& canvas() const { return canvas_; }
  // Where the picture is shown: the fitted rectangle, else the whole container.
  const CanvasRect& picture() const { return picture_; }
  void input(const platform::Event& event);

  // The room as it stands at the real current instant; none once disposed.
  std::optional<RoomReport> report() const;
  // Whether the viewer rests at home (true once disposed).
  bool atHome() const { return disposed_ || room_->atHome(); }
  // Whether the last drawn frame moved fast (false once disposed).
  bool movingFast() const { return !disposed_ && room_->movingFast(); }

  // Stops the loop and releases every piece; later frames do nothing. Idempotent.
  void dispose();
  bool disposed() const { return disposed_; }

 private:
  void simulate(double dt);
  void updateCat(double dt);
  template <class Body>
  bool guard(Body body);

  std::unique_ptr<Room> room_;
  SignalBus& bus_;
  Clock clock_;
  Clock instant_;
  Reporter report_;
  CanvasRect canvas_;
  CanvasRect picture_;

  double frameClock_ = 0;
  double timeScale_ = 1;
  bool paused_ = false;
  bool showCat_ = true;
  bool drawsHeld_ = false;
  double windClock_ = 0;
  bool firstErrorReported_ = false;
  bool rendered_ = false;
  bool lastFrameDrawn_ = false;
  bool disposed_ = false;
  std::optional<double> clockOverride_;
};

}  // namespace nook
