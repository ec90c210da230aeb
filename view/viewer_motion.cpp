// Walking with collision, sitting down and standing up, home, and the writing animation.
#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "core/smooth_damp.h"
#include "view/corner_points.h"
#include "view/viewer.h"

namespace nook::view {

namespace {

// sign(0) is 0, so turnToward takes no step on an axis already on target.
double sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

}  // namespace

void Viewer::walkTo(glm::dvec2 destination) { startWalk({destination, false, std::nullopt}); }

// Zoom is cleared before walking home so the view returns to the normal angle. faceHome makes the
// walk end by turning to yaw 0.
void Viewer::walkHome() {
  zoom_.reset();
  updateProjection();
  startWalk({homePosition(), true, std::nullopt});
}

void Viewer::startWalk(const WalkOrder& order) {
  // When seated, the viewer stands first, and the stand-up's completion action starts this same
  // order again.
  if (seat_ || transition_) {
    standUp([this, order] { startWalk(order); });
    return;
  }
  order_ = order;
  // A destination already within `arrive` skips turning and walking. A plain walk then ends on the
  // next step with WalkArrived and sits if a seat was ordered; a home walk just turns to face.
  walkState_ = glm::length(order.destination - eye_) < walking.arrive ? WalkState::face : WalkState::turn;
  stuck_ = 0;
}

void Viewer::stopWalking() { walkState_ = WalkState::none; }

// Everything returns to home: no walk, seat, transition, writing or zoom, and turn velocities are
// zeroed so nothing keeps easing.
void Viewer::resetPlace() {
  stopWalking();
  zoom_.reset();
  updateProjection();
  transition_.reset();
  seat_.reset();
  hideWriting();
  height_ = 0;
  eye_ = homePosition();
  velocity_ = velocitySmoothing_ = glm::dvec2{0};
  yaw_ = pitch_ = yawVelocity_ = pitchVelocity_ = 0;
  setTargets(0, 0);
  settled_ = false;  // settles on the next frame with an "orbit"
  scene_.drawNow();
}

void Viewer::setEye(glm::dvec2 eye) { eye_ = eye; }

// True only with no seat, transition, walk or zoom, the eye within `arrive` of home, and both
// wrapped yaw and pitch within `done` of zero.
bool Viewer::atHome() const {
  return !seat_ && !transition_ && walkState_ == WalkState::none && !zoom_ &&
         glm::length(eye_ - homePosition()) < walking.arrive && std::abs(wrap(yaw_)) < walking.done &&
         std::abs(pitch_) < walking.done;
}

// The yaw target moves toward heading the shorter way by at most turnRate*dt, and the pitch target
// moves toward level by at most pitchRate*dt. The return value is measured from the shown yaw_,
// not the target, so callers wait for the eased view. Example: target 0, heading 1, step 0.1 gives
// a new target of 0.1.
double Viewer::turnToward(double heading, double dt) {
  const double n = wrap(heading - yawTarget_);
  const double yaw = yawTarget_ + sign(n) * std::min(std::abs(n), walking.turnRate * dt);
  const double pitch = pitchTarget_ + sign(-pitchTarget_) * std::min(std::abs(pitchTarget_), walking.pitchRate * dt);
  setTargets(yaw, pitch);
  return wrap(heading - yaw_);
}

void Viewer::sitDown(const std::string& seatId) {
  const SeatDefinition* seat = findIn(room_.seats, seatId);
  if (!seat) return;
  // Over sitSeconds the eye and height move to the seat's, yaw turns to the seat yaw, and pitch
  // goes from the current target to the seat pitch. seat_ is only set when this transition ends.
  transition_ = SeatTransition{eye_,         seat->seat,           height_, seat->height,       radians(seat->yaw),
                               pitchTarget_, radians(seat->pitch), 0,       walking.sitSeconds, seatId,
                               nullptr};
}

// The writing props vanish at once. Not seated and not moving: the action runs immediately.
// Seated: seat_ clears now, and the transition returns to the approach point (or stays put if the
// seat is gone), height 0 and pitch 0, running the action at its end.
void Viewer::standUp(std::function<void()> action) {
  hideWriting();
  if (!seat_ || transition_) {
    if (!transition_ && action) action();
    return;
  }
  const SeatDefinition* seat = findIn(room_.seats, *seat_);
  seat_.reset();
  const glm::dvec2 approach = seat ? seat->approach : eye_;
  transition_ =
      SeatTransition{eye_,         approach,         height_, 0, std::nullopt, pitchTarget_, 0, 0, walking.standSeconds,
                     std::nullopt, std::move(action)};
}

// A seat transition replaces walking for the frame. Walking needs a walk area and runs only when
// not seated.
void Viewer::stepMotion(double dt) {
  if (transition_) {
    stepSeatTransition(dt);
    return;
  }
  if (walkArea_ && !seat_) stepWalk(dt);
}

void Viewer::stepSeatTransition(double dt) {
  SeatTransition& t = *transition_;
  // Clamping elapsed to duration makes s reach exactly 1, so the last frame lands on toEye and
  // toHeight.
  t.elapsed = std::min(t.duration, t.elapsed + dt);
  const double s = smoothstep01(t.elapsed / t.duration);
  eye_ = t.fromEye + (t.toEye - t.fromEye) * s;
  height_ = lerp(t.fromHeight, t.toHeight, s);
  if (t.yaw) turnToward(*t.yaw, dt);
  setTargets(yawTarget_, t.pitchFrom + (t.pitchTo - t.pitchFrom) * s);
  if (t.elapsed < t.duration) return;
  // The transition is moved out and cleared before the signal and the action, so an action such as
  // startWalk sees no transition and can start a new one.
  SeatTransition done = std::move(*transition_);
  transition_.reset();
  seat_ = done.seat;
  if (seat_)
    scene_.emit(SeatTaken{*seat_});
  else
    scene_.emit(SeatLeft{});
  if (done.action) done.action();
}

// States run turn, then walk, then face, then none. A stopped walk also zeroes velocity so nothing
// coasts.
void Viewer::stepWalk(double dt) {
  if (walkState_ == WalkState::none) {
    velocity_ = velocitySmoothing_ = glm::dvec2{0};
    return;
  }
  const glm::dvec2 d = order_.destination - eye_;
  const double dist = glm::length(d);
  if (walkState_ == WalkState::walk && dist < walking.arrive) walkState_ = WalkState::face;

  if (walkState_ == WalkState::face && !order_.faceHome) {
    walkState_ = WalkState::none;
    velocity_ = velocitySmoothing_ = glm::dvec2{0};
    scene_.emit(WalkArrived{});
    if (order_.seat) sitDown(*order_.seat);
    return;
  }
  if (walkState_ == WalkState::face) {
    velocity_ = velocitySmoothing_ = glm::dvec2{0};
    const double remaining = turnToward(0, dt);
    if (std::abs(remaining) <= walking.done && std::abs(pitch_) <= walking.done) {
      walkState_ = WalkState::none;
      scene_.emit(HomeReached{});
    }
    return;
  }

  // The heading is the yaw whose forward is d: d = (0, 1) gives 0, and d = (-1, 0) gives π/2.
  const double heading = std::atan2(-d.x, d.y);
  const double a = turnToward(heading, dt);
  if (walkState_ == WalkState::turn && std::abs(a) < walking.startWalk) walkState_ = WalkState::walk;
  if (walkState_ != WalkState::walk || dist == 0) return;

  // Speed falls with the cosine of the remaining turn, reaching zero beyond 90°, and falls
  // linearly inside slowRadius. At half slowRadius, facing the target, it is half walk speed times
  // pace.
  const double speed =
      walkArea_->walk.speed * walking.pace * std::max(0.0, std::cos(a)) * std::min(1.0, dist / walking.slowRadius);
  const glm::dvec2 desired = d / dist * speed;
  // Each axis eases toward the desired velocity with smoothDamp, and the smoothing state carries
  // between frames.
  const Damped vx = smoothDamp(velocity_.x, desired.x, velocitySmoothing_.x, walking.ease, dt);
  const Damped vz = smoothDamp(velocity_.y, desired.y, velocitySmoothing_.y, walking.ease, dt);
  velocity_ = {vx.value, vz.value};
  velocitySmoothing_ = {vx.velocity, vz.velocity};

  const MoveResult move = moveWithin(*walkArea_, eye_, velocity_ * dt);
  const double progress = glm::length(move.position - eye_);
  eye_ = move.position;
  for (const std::string& by : move.blockers)
    if (std::find(blockers_.begin(), blockers_.end(), by) == blockers_.end()) scene_.emit(WalkBlocked{by});
  blockers_ = move.blockers;

  // Time only counts while the walk asks for a speed above 1, so slowing near the destination is
  // never mistaken for being stuck.
  if (progress < walking.minProgress * dt && speed > 1)
    stuck_ += dt;
  else
    stuck_ = 0;
  if (stuck_ > walking.giveUp) walkState_ = WalkState::face;  // gives up; ends as if arrived
}

// The sheet pile comes from the quad parts of the seat's write target. Its yaw is taken from the
// first quad's u edge, and the bounds from every quad's three corners.
void Viewer::startWriting() {
  if (!seat_) return;
  const SeatDefinition* seat = findIn(room_.seats, *seat_);
  if (!seat || !seat->write) return;
  std::vector<glm::dvec3> points;
  std::optional<double> yaw;
  for (const ObjectDefinition& object : room_.objects) {
    if (object.id != seat->write->target) continue;
    for (const PartDefinition& part : object.parts) {
      const QuadShape* quad = std::get_if<QuadShape>(&part.shape);
      if (!quad) continue;
      if (!yaw) yaw = std::atan2(quad->u.z, quad->u.x);
      points.insert(points.end(), {quad->origin, quad->origin + quad->u, quad->origin + quad->v});
    }
  }
  if (points.empty()) return;
  glm::dvec3 lo = points.front(), hi = points.front();
  for (const glm::dvec3& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
  // The pile sits at the centre of the bounds in x and z and at lo.y, the top, since y grows
  // downward. It is then lifted by `above`.
  const glm::dvec3 at{(lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2};
  Writing w;
  w.pile = at - glm::dvec3{0, writing.above, 0};
  w.pileYaw = *yaw;
  // The writing spot rests just above the papers' top (y grows downward): level with the
  // papers it would sink into the desk under them.
  w.spot = {seat->write->at.x, at.y - writing.spotLift, seat->write->at.y};
  // The pen's rest point is offset from the eye horizontally but uses an absolute height.
  w.rest = {eye_.x + writing.rest.x, writing.rest.y, eye_.y + writing.rest.z};
  writing_ = w;
  scene_.emit(WritingChanged{true});
}

void Viewer::stopWriting() {
  // The leaving time is set only once, so repeated calls keep the first departure.
  if (writing_ && !writing_->leavingAt) writing_->leavingAt = writing_->t;
}

void Viewer::hideWriting() { writing_.reset(); }

std::optional<WritingPose> Viewer::writingPose() const {
  if (!writing_) return std::nullopt;
  return view::writingPose(*writing_);
}

// The animation ends, with WritingChanged false, once departure reaches 1. Until then, at a
// writing seat, the pitch target blends from the seat pitch to the write pitch by `look`.
void Viewer::stepWriting(double dt) {
  if (!writing_) return;
  writing_->t += dt;
  const WritingPose pose = view::writingPose(*writing_);
  if (pose.departure >= 1) {
    writing_.reset();
    scene_.emit(WritingChanged{false});
    return;
  }
  const SeatDefinition* seat = seat_ ? findIn(room_.seats, *seat_) : nullptr;
  if (seat && seat->write)
    setTargets(yawTarget_, radians(seat->pitch + (seat->write->pitch - seat->pitch) * pose.look));
}

}  // namespace nook::view
