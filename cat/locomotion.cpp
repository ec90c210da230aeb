/*
 * Drives the cat's root through the movement steps of a plan. Each run*Step turns its goal into a
 * target turn rate and speed, hands them to move, and returns a StepOutput naming the pose, the
 * look point and whether the step is done. move smooths both rates with springs and then
 * integrates the heading and position. stop zeroes that smoothed state, so the next move starts
 * from rest. advanceGait is called apart from the steps and turns the same speed and turn rate
 * into the gait phase and amplitude that the feet follow.
 */
#include "cat/locomotion.h"

#include <algorithm>
#include <cmath>

#include "cat/walkable.h"
#include "core/numbers.h"
#include "core/smooth_damp.h"

namespace nook {

namespace {

// Built-in steering constants: corner-cutting radius, the bearing error at which the cat stops
// to turn on the spot, the lowest speed share while turning, and the distance up to which the
// head looks at the target.
constexpr double steerCorner = 3, steerPivot = 2.2, steerTurnFloor = 0.35, steerLeadDistance = 3;
// Smoothing time of the gait amplitude spring in advanceGait.
constexpr double gaitAmpSmooth = 0.12;

// The default look point is 8 ahead along the heading and 2 below the root; at heading 0 from (1,
// 5, 2) it is (9, 3, 2).
Vec3 aheadPoint(const CatState& cat) {
  return {cat.pos.x + 8 * std::cos(cat.heading), cat.pos.y - 2, cat.pos.z + 8 * std::sin(cat.heading)};
}

StepOutput output(Pose pose, std::optional<Vec3> look, bool done) {
  StepOutput out;
  out.pose = pose;
  out.look = look;
  out.done = done;
  return out;
}

}  // namespace

// The rates are smoothed first, and the heading then advances with the new omega before the
// position step, so the root moves along this update's heading. Height follows bodyGround only
// while grounded; in the air pos.y and shadowGround are left untouched.
void move(CatState& cat, const CatTuning& tuning, double targetTurnRate, double targetSpeed, double dt) {
  const auto& c = tuning.tuning.CAT;
  const Damped omega = smoothDamp(cat.omega, targetTurnRate, cat.omegaVel, c.turnSmooth, dt);
  cat.omega = omega.value;
  cat.omegaVel = omega.velocity;
  const Damped speed = smoothDamp(cat.speed, targetSpeed, cat.speedVel, c.speedSmooth, dt);
  cat.speed = speed.value;
  cat.speedVel = speed.velocity;
  cat.heading = wrap(cat.heading + cat.omega * dt);
  cat.pos.x += std::cos(cat.heading) * cat.speed * dt;
  cat.pos.z += std::sin(cat.heading) * cat.speed * dt;
  if (cat.grounded) {
    const Damped y = smoothDamp(cat.pos.y, bodyGround(tuning.places, cat.surface, cat.pos.x, cat.pos.z), cat.groundVel,
                                c.groundSmooth, dt);
    cat.pos.y = y.value;
    cat.groundVel = y.velocity;
    cat.shadowGround = cat.pos.y;
  }
}

// Zeroes both rates and their spring velocities but keeps the position and heading.
void stop(CatState& cat) { cat.speed = cat.speedVel = cat.omega = cat.omegaVel = 0; }

double turnCommand(const CatTuning& tuning, double error) {
  const double rate = tuning.tuning.CAT.turnRate;
  return std::clamp(error * tuning.tuning.CAT.turnGain, -rate, rate);
}

StepOutput runWalkStep(CatState& cat, PlanStep& step, const CatTuning& tuning, double dt) {
  const auto& c = tuning.tuning.CAT;
  // A walk after a walk, face or spin starts at once; after any other step the cat stands still
  // until stepT reaches standUpDelay.
  const bool afterMovement =
      cat.prevType == StepType::walk || cat.prevType == StepType::face || cat.prevType == StepType::spin;
  const double delay = afterMovement ? 0 : c.standUpDelay;
  const Vec3 ahead = aheadPoint(cat);
  if (cat.stepT < delay) {
    move(cat, tuning, 0, 0, dt);
    return output(Pose::STAND, ahead, false);
  }
  const double tx = step.to.x, tz = step.to.z;
  const double d = std::hypot(tx - cat.pos.x, tz - cat.pos.z);
  // When the next queued step is also a walk, this waypoint is a corner: it counts as reached
  // within steerCorner and finishes at once without braking.
  const bool more = !cat.plan.empty() && cat.plan.front().type == StepType::walk;
  if (d < (more ? steerCorner : c.arrive)) step.arrived = true;
  if (step.arrived && more) return output(Pose::WALK, ahead, true);
  // The last waypoint brakes to zero and reports done only once speed falls under 0.35.
  if (step.arrived) {
    move(cat, tuning, 0, 0, dt);
    return output(Pose::WALK, ahead, cat.speed < 0.35);
  }
  // m is 1 when aimed and falls to 0 at steerPivot radians, where speed is zeroed and the cat
  // turns on the spot; e = 1.1 gives m = 0.5 and g = 0.675.
  const double e = wrap(std::atan2(tz - cat.pos.z, tx - cat.pos.x) - cat.heading);
  const double m = std::clamp(1 - std::abs(e) / steerPivot, 0.0, 1.0);
  // The last waypoint slows inside slowRadius; minSpeed·min(1, d) keeps a creep so it still
  // arrives, and a crawl of 1 cuts speed by 45%.
  const double slow = more ? 1 : std::clamp(d / c.slowRadius, 0.0, 1.0);
  const double g = steerTurnFloor + (1 - steerTurnFloor) * m;
  const double speed =
      (m > 0 ? std::max(c.walkSpeed * slow * g, c.minSpeed * std::min(1.0, d)) : 0) * (1 - 0.45 * cat.crawl);
  move(cat, tuning, turnCommand(tuning, e), speed, dt);
  // Farther than steerLeadDistance, the head aims at the target 2 below body height; closer in, it
  // looks ahead.
  const Vec3 look = d > steerLeadDistance ? Vec3(tx, cat.pos.y - 2, tz) : ahead;
  return output(Pose::WALK, look, false);
}

// Done only when within 0.04 rad and the turn rate is under 0.15, so the turn has nearly stopped
// before the next step.
StepOutput runFaceStep(CatState& cat, PlanStep& step, const CatTuning& tuning, double dt) {
  const double e = wrap(step.heading - cat.heading);
  move(cat, tuning, turnCommand(tuning, e), 0, dt);
  return output(step.pose, std::nullopt, std::abs(e) < 0.04 && std::abs(cat.omega) < 0.15);
}

StepOutput runSpinStep(CatState& cat, PlanStep& step, const CatTuning& tuning, double dt) {
  // remaining is what is left of step.turns full turns, summed from omega·dt, and the command is
  // scaled to 70%.
  const double remaining = step.turns * tau - step.turned;
  move(cat, tuning, 0.7 * turnCommand(tuning, remaining), 0, dt);
  step.turned += cat.omega * dt;
  StepOutput out = output(Pose::STAND, std::nullopt, std::abs(remaining) < 0.06 && std::abs(cat.omega) < 0.15);
  out.set.set(Channel::hipU, 5.3);
  out.set.set(Channel::shU, 5.1);
  out.set.set(Channel::tailPitch, 0.9);
  out.set.set(Channel::eyeOpen, 0.6);
  return out;
}

// Turning counts as travel through turnReach; the phase gains c·dt/stride cycles. With speed 1, no
// turn, stride 0.5 and dt 0.1, the phase gains 0.2 and the amplitude target is 0.5, reaching full
// at c ≥ 2.
void advanceGait(CatState& cat, const CatTuning& tuning, double dt) {
  const double c = std::abs(cat.speed) + std::abs(cat.omega) * tuning.tuning.STEP.turnReach;
  double phase = std::fmod(cat.gait.phase + c * dt / tuning.tuning.CAT.stride, 1.0);
  // fmod keeps the sign of its dividend, so a negative result is moved into [0, 1).
  if (phase < 0) phase += 1;
  cat.gait.phase = phase;
  const Damped amp = smoothDamp(cat.gait.amp, std::clamp(c / 2, 0.0, 1.0), cat.gaitVel, gaitAmpSmooth, dt);
  cat.gait.amp = amp.value;
  cat.gaitVel = amp.velocity;
}

}  // namespace nook
