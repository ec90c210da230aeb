// The viewer's optics, read-outs, close-ups and view smoothing.
#include "view/viewer.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "core/smooth_damp.h"

namespace nook::view {

Viewer::Viewer(const RoomDefinition& room, ViewerScene& scene, glm::dvec2 designSize)
    : room_(room),
      scene_(scene),
      designSize_(designSize),
      renderSize_(designSize),
      canvasCss_(designSize),
      walkArea_(buildWalkArea(room)) {
  maxPitch_ = room.camera.look ? radians(room.camera.look->maxPitch) : 0;
  settings_.fov = room.camera.fov;
  projection_ = makeProjection({designSize_, renderSize_, viewAngle(), settings_.centred, room_.camera.center});
}

double Viewer::viewAngle() const { return zoom_.value_or(settings_.fov.value_or(room_.camera.fov)); }

void Viewer::updateProjection() {
  const Projection next =
      makeProjection({designSize_, renderSize_, viewAngle(), settings_.centred, room_.camera.center});
  const bool same =
      next.focal == projection_.focal && next.principal == projection_.principal && next.size == projection_.size;
  projection_ = next;
  if (!same) scene_.projectionChanged(projection_);
}

void Viewer::setOptics(const ViewSettings& settings) {
  settings_ = settings;
  if (!settings_.fov) settings_.fov = room_.camera.fov;
  zoom_.reset();
  updateProjection();
  scene_.drawNow();
}

void Viewer::setRenderSize(glm::dvec2 renderSize, glm::dvec2 canvasCss) {
  // A viewer standing on the home point stays home when the window changes shape and the home
  // point moves with it; one who walked away stays where they are.
  const bool standingHome = !homeMeasured_ || (!seat_ && !transition_ && walkState_ == WalkState::none &&
                                               glm::length(eye_ - homePosition()) < walking.arrive);
  renderSize_ = renderSize;
  canvasCss_ = canvasCss;
  updateProjection();
  homeMeasured_ = true;
  if (standingHome) eye_ = homePosition();
  // A held or entering close-up is framed again for the new shape; a failed fit keeps it.
  if (focus_ && !focus_->leaving)
    if (std::optional<ViewPose> fit = fitFocus(room_, focus_->target, projection_)) focus_->to = *fit;
}

glm::dvec2 Viewer::homePosition() const { return renderSize_.y > designSize_.y ? glm::dvec2{0, 5} : glm::dvec2{0, 10}; }

void Viewer::zoomTo(double angleDegrees) {
  const double widest = settings_.fov.value_or(room_.camera.fov);
  zoom_ = std::min(std::max(angleDegrees, input.minAngle), widest);
  updateProjection();
}

// Walking, sitting and writing aim the targets every frame; only a change the settling could
// notice reopens it, so a steady walk (whose heading wobbles by rounding) or a held pose does
// not send "orbit" on every frame. The view still follows every change.
void Viewer::setTargets(double yaw, double pitch) {
  const double clamped = std::clamp(pitch, -std::min(maxPitch_, radians(30)), maxPitch_);
  if (std::abs(yaw - yawTarget_) >= input.settleYaw || std::abs(clamped - pitchTarget_) >= input.settleYaw)
    settled_ = false;
  yawTarget_ = yaw;
  pitchTarget_ = clamped;
}

// An explicit look is always answered by "orbit", even when it asks for the current targets.
void Viewer::look(double yaw, double pitch) {
  stopWalking();
  setTargets(yaw, pitch);
  settled_ = false;
}

ViewPose Viewer::framePose() const {
  const ViewPose free{eye_, height_, yaw_, pitch_};
  if (!focus_) return free;
  FocusTransition t = *focus_;
  if (t.leaving) t.to = free;  // the way back follows the live free pose
  return interpolateFocus(t);
}

void Viewer::focus(const std::string& id) {
  std::optional<ViewPose> fit = fitFocus(room_, id, projection_);
  if (!fit) return;
  focus_ = FocusTransition{id, framePose(), *fit, 0, false};
}

void Viewer::unfocus() { leaveFocus(); }

void Viewer::leaveFocus() {
  if (!focus_ || focus_->leaving) return;
  focus_ = FocusTransition{focus_->target, framePose(), {eye_, height_, yaw_, pitch_}, 0, true};
}

std::optional<std::string> Viewer::focused() const {
  if (!focus_ || focus_->leaving) return std::nullopt;
  return focus_->target;
}

void Viewer::stepFocus(double dt) {
  if (!focus_) return;
  const double before = focus_->progress;
  focus_->progress = std::min(1.0, focus_->progress + dt / focusSeconds);
  if (before >= 1 || focus_->progress < 1) return;
  if (focus_->leaving) {
    focus_.reset();
    scene_.emit(FocusReached{});
  } else {
    scene_.emit(FocusReached{focus_->target});
  }
}

void Viewer::stepSmoothing(double dt) {
  if (settings_.smooth > 0) {
    const Damped y = smoothDamp(yaw_, yawTarget_, yawVelocity_, settings_.smooth, dt);
    const Damped p = smoothDamp(pitch_, pitchTarget_, pitchVelocity_, settings_.smooth, dt);
    yaw_ = y.value, yawVelocity_ = y.velocity;
    pitch_ = p.value, pitchVelocity_ = p.velocity;
  } else {
    yaw_ = yawTarget_, pitch_ = pitchTarget_;
    yawVelocity_ = pitchVelocity_ = 0;
  }
  const bool still = std::abs(yaw_ - yawTarget_) < input.settleYaw && std::abs(yawVelocity_) < input.settleVelocity &&
                     std::abs(pitch_ - pitchTarget_) < input.settleYaw &&
                     std::abs(pitchVelocity_) < input.settleVelocity;
  if (settled_ || !still) return;
  yaw_ = yawTarget_, pitch_ = pitchTarget_;
  yawVelocity_ = pitchVelocity_ = 0;
  settled_ = true;
  scene_.emit(ViewSettled{yaw_, pitch_});
}

}  // namespace nook::view
