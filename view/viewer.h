// The viewer: a small person standing in the room. This object owns the view pose and its
// smoothing, pointer gestures, close-ups, walking with collision, seats, the writing animation
// and the home state. It is pure: time arrives as dt and event timestamps, and everything it
// needs from the renderer and the room runtime goes through ViewerScene, and what it reports
// leaves as typed events.
//
// Sections: settings and read-outs; input; per-frame steps (called in the frame loop's order).
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/room_definition.h"
#include "view/focus.h"
#include "view/projection.h"
#include "view/viewer_events.h"
#include "view/walk_area.h"
#include "view/writing.h"

namespace nook::view {
struct ViewSettings {
  std::optional<double> fov;  // degrees; none: the room camera's
  double turn = 1;
  double smooth = 0.1;
  bool centred = false;
};

struct InputConstants {
  double dragThreshold = 4;  // CSS pixels
  double touchFactor = -1.4;
  double mouseFactor = 1;
  double tapMs = 320;
  double tapPx = 24;
  double wheel = 0.0015;
  double minAngle = 30;  // degrees
  double settleYaw = 0.0001;
  double settleVelocity = 0.001;
};
inline constexpr InputConstants input{};

struct WalkConstants {
  double turnRate = 2.4, pitchRate = 1.2, startWalk = 0.6, pace = 0.8, slowRadius = 12;
  double ease = 0.35, arrive = 0.4, done = 0.02, minProgress = 2, giveUp = 0.6;
  double sitSeconds = 1.6, standSeconds = 1.1;
};
inline constexpr WalkConstants walking{};

// What the viewer asks of the renderer and of the room runtime. Screen points are canvas CSS
// pixels from the canvas's top-left corner.
class ViewerScene {
 public:
  virtual ~ViewerScene() = default;
  virtual std::optional<std::string> pick(glm::dvec2 point) = 0;
  virtual double hitDistance(glm::dvec2 point) = 0;                         // infinite when nothing is hit
  virtual double boxDistance(glm::dvec2 point, const FocusArea& area) = 0;  // infinite when missed
  virtual std::optional<glm::dvec3> pointAt(glm::dvec2 point) = 0;          // the floor point, room axes
  virtual void emit(ViewerEvent event) = 0;
  virtual void click(const std::string& id) = 0;   // the room's click handler
  virtual void scheduleTapTimeout(double ms) = 0;  // then call Viewer::tapTimeout
  virtual void cancelTapTimeout() = 0;
  virtual void projectionChanged(const Projection& projection) = 0;
  virtual void drawNow() = 0;
};

enum class WalkState { none, turn, walk, face };

struct PointerInput {
  glm::dvec2 position{0};  // canvas CSS pixels
  long long id = 0;
  bool touch = false;
  double timeMs = 0;
};

class Viewer {
 public:
  Viewer(const RoomDefinition& room, ViewerScene& scene, glm::dvec2 designSize);

  // Settings and read-outs.
  void setOptics(const ViewSettings& settings);
  void setRenderSize(glm::dvec2 renderSize, glm::dvec2 canvasCss);
  void look(double yaw, double pitch);
  void focus(const std::string& id);
  void unfocus();
  std::optional<std::string> focused() const;
  double yaw() const { return yaw_; }
  double pitch() const { return pitch_; }
  double yawTarget() const { return yawTarget_; }
  double pitchTarget() const { return pitchTarget_; }
  double maxPitch() const { return maxPitch_; }
  double focal() const { return projection_.focal; }
  const Projection& projection() const { return projection_; }
  glm::dvec2 eye() const { return eye_; }
  double eyeHeight() const { return height_; }
  std::optional<std::string> seat() const { return seat_; }
  bool writingActive() const { return writing_.has_value(); }
  std::optional<WritingPose> writingPose() const;
  const std::optional<WalkArea>& walkArea() const { return walkArea_; }
  glm::dvec2 walkVelocity() const { return velocity_; }
  glm::dvec2 homePosition() const;
  // The viewer's contact shadow shows only on foot: not while seated, sitting down or standing
  // up (the body is then in the seat), nor in a room without a walk floor.
  bool castsFloorShadow() const { return walkArea_ && !seat_ && !transition_; }
  // The pose drawn this frame: the close-up's interpolation while one exists, else the free pose.
  ViewPose framePose() const;

  // Input.
  void pointerDown(const PointerInput& p);
  void pointerMove(const PointerInput& p);
  void pointerUp(const PointerInput& p);
  void pointerCancel(const PointerInput& p);
  void wheel(double delta);
  void key();
  void tapTimeout();

  // Walking, seats and home.
  void walkTo(glm::dvec2 destination);
  void walkHome();
  void resetPlace();
  void setEye(glm::dvec2 eye);
  void startWriting();
  void stopWriting();
  // True when the viewer is at home; the runtime calls this before every draw.
  bool atHome() const;

  // Per-frame steps, in the frame loop's order.
  void stepWriting(double dt);
  void stepFocus(double dt);
  void stepSmoothing(double dt);
  void stepMotion(double dt);

 private:
  struct WalkOrder {
    glm::dvec2 destination{0};
    bool faceHome = false;
    std::optional<std::string> seat;
  };
  struct SeatTransition {
    glm::dvec2 fromEye{0}, toEye{0};
    double fromHeight = 0, toHeight = 0;
    std::optional<double> yaw;
    double pitchFrom = 0, pitchTo = 0;
    double elapsed = 0, duration = 1;
    std::optional<std::string> seat;
    std::function<void()> action;
  };
  struct Drag {
    glm::dvec2 start{0};
    double startYaw = 0, startPitch = 0;
    bool moved = false;
    double factor = 1;
  };
  struct PendingTap {
    glm::dvec2 position{0};
    double timeMs = 0;
    std::optional<glm::dvec3> point;
  };

  double viewAngle() const;
  void updateProjection();
  void zoomTo(double angleDegrees);
  void setTargets(double yaw, double pitch);
  double turnToward(double heading, double dt);
  void startWalk(const WalkOrder& order);
  void stopWalking();
  void sitDown(const std::string& seatId);
  void standUp(std::function<void()> action);
  void hideWriting();
  void stepSeatTransition(double dt);
  void stepWalk(double dt);
  void leaveFocus();
  void cancelPendingTap();
  void doubleTap(glm::dvec2 point);
  std::optional<std::string> focusOf(const std::string& id) const;
  std::optional<std::string> seatOf(const std::string& id) const;

  const RoomDefinition& room_;
  ViewerScene& scene_;
  glm::dvec2 designSize_;
  glm::dvec2 renderSize_;
  glm::dvec2 canvasCss_;
  std::optional<WalkArea> walkArea_;
  double maxPitch_ = 0;  // radians

  ViewSettings settings_;
  Projection projection_;
  std::optional<double> zoom_;  // degrees

  glm::dvec2 eye_{0, 10};
  double height_ = 0;
  double yaw_ = 0, pitch_ = 0, yawVelocity_ = 0, pitchVelocity_ = 0;
  double yawTarget_ = 0, pitchTarget_ = 0;
  bool settled_ = true;

  std::optional<FocusTransition> focus_;
  std::optional<Drag> drag_;
  std::set<long long> pointers_;
  std::vector<std::pair<long long, glm::dvec2>> pointerPositions_;
  std::optional<double> pinchSpread_;
  double pinchAngle_ = 0;
  bool swallowed_ = false;
  bool wasWriting_ = false;
  std::optional<PendingTap> pendingTap_;

  WalkState walkState_ = WalkState::none;
  WalkOrder order_;
  glm::dvec2 velocity_{0}, velocitySmoothing_{0};
  double stuck_ = 0;
  std::vector<std::string> blockers_;
  std::optional<std::string> seat_;
  std::optional<SeatTransition> transition_;
  std::optional<Writing> writing_;
  bool homeMeasured_ = false;
};

}  // namespace nook::view
