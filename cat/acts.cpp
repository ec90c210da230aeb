/*
 * Turns an act step into a frame of pose: actProgram maps the act and the time into the step to a
 * base pose, channel overrides and an optional look point. runActStep keeps the cat in place, runs
 * that program at cat.stepT and marks the step done once stepT reaches the step's duration. Random
 * choices (the groom side, look targets and their hold deadlines) are drawn once and stored in the
 * PlanStep, so later frames of the same step reuse them.
 */
#include "cat/acts.h"

#include <cmath>

#include "cat/locomotion.h"
#include "cat/rig.h"
#include "core/numbers.h"

namespace nook {

namespace {

// Acts that start with plain SIT for their first 0.6 s.
constexpr double firstSit = 0.6;

// Look chooser hold ranges, seconds.
constexpr double loafHoldMin = 3, loafHoldMax = 7, glanceHoldMin = 1.2, glanceHoldMax = 2.4;

// Fixed room point that every peek act looks at, wherever the cat is.
const Vec3 peekPoint{0, 40, 20};

StepOutput pose(Pose p) {
  StepOutput out;
  out.pose = p;
  return out;
}

// Only horizontal distance counts: a floor cat whose x-z offset from the bed centre is (3, 4) is 5
// away, so it counts as inside when bed.inner is above 5.
bool inCatBed(const CatState& cat, const CatTuning& tuning) {
  const auto& bed = tuning.places.CATBED;
  return cat.surface == "floor" && std::hypot(cat.pos.x - bed.x, cat.pos.z - bed.z) < bed.inner;
}

// A front stretch in the basket keeps the paws inside it.
void frontStretch(StepOutput& out, const CatState& cat, const CatTuning& tuning) {
  out.pose = Pose::STRETCH_FRONT;
  if (inCatBed(cat, tuning)) {
    out.set.set(Channel::flf, 3.5);
    out.set.set(Channel::frf, 3.5);
    out.set.set(Channel::shU, 4.6);
  }
}

// Copies only the channels flagged in tuning.yawn.has; every other channel keeps what the pose or
// earlier set calls gave it.
void yawnOverlay(StepOutput& out, const CatTuning& tuning) {
  for (int i = 0; i < channelCount; ++i)
    if (tuning.yawn.has.test(i)) out.set.set(static_cast<Channel>(i), tuning.yawn.values[i]);
}

// Picks a fresh look target when the current one has run out; answers the point to look at.
Vec3 chooseLook(const CatState& cat, PlanStep& step, RandomSource& random, const LookPoints& looks, double t,
                double holdMin, double holdMax) {
  // A target is re-picked when there is none, when there is no deadline, or once t passes the
  // deadline, so each pick holds for its whole drawn time.
  if (!step.lookAt || !step.lookUntil || t > *step.lookUntil) {
    // Truncation splits next() into four equal bands, for example 0.3 gives 1.2, which becomes 1,
    // the outside point.
    const int which = static_cast<int>(random.next() * 4);
    // The camera choice is kept as a flag so the answer follows the live camera point rather than
    // the copy stored in lookAt.
    step.lookAtCamera = which == 0;
    if (which == 0) {
      step.lookAt = looks.camera;
    } else if (which == 1) {
      step.lookAt = looks.outside;
    } else if (which == 2) {
      const double x = uniform(random, -50, 50);
      const double y = uniform(random, -20, 40);
      const double z = uniform(random, 60, 100);
      step.lookAt = Vec3(x, y, z);
    } else {
      // A spot near the cat at its own height, offset in room x and z, not along its heading.
      const double x = cat.pos.x + uniform(random, -15, 15);
      const double z = cat.pos.z + uniform(random, -4, 10);
      step.lookAt = Vec3(x, cat.pos.y, z);
    }
    // Loaf holds a target for 3 to 7 s and a glance for 1.2 to 2.4 s.
    step.lookUntil = t + uniform(random, holdMin, holdMax);
  }
  return step.lookAtCamera ? looks.camera : *step.lookAt;
}

}  // namespace

// Every other field keeps its default, so the program draws the groom side and look targets on
// first use.
PlanStep actStep(Act act, double dur) {
  PlanStep step;
  step.type = StepType::act;
  step.act = act;
  step.dur = dur;
  return step;
}

StepOutput actProgram(const CatState& cat, PlanStep& step, const CatTuning& tuning, RandomSource& random,
                      const LookPoints& looks, double t) {
  StepOutput out = pose(Pose::SIT);
  const bool startsSitting = step.act == Act::washFace || step.act == Act::groomFlank || step.act == Act::scratchEar;
  // For these three acts the first 0.6 s are plain SIT, and groomFlank draws no side before then.
  if (startsSitting && t < firstSit) return out;
  auto& set = out.set;
  switch (step.act) {
    case Act::sit: break;
    case Act::sleep: out.pose = Pose::CURL; break;
    case Act::wake:
      // Wake timeline: drowsy loaf to 1.6 s, yawn to 3.6, eyes 0.7 to 4.6, stand to 5.4, front
      // stretch to 7.6 (mouth open and eyes shut from 6 to 7.2), back stretch to 9.2, then stand.
      if (t < 1.6) {
        out.pose = Pose::LOAF;
        set.set(Channel::eyeOpen, 0.35);
        set.set(Channel::headPitch, 0.05);
      } else if (t < 3.6) {
        out.pose = Pose::LOAF;
        yawnOverlay(out, tuning);
      } else if (t < 4.6) {
        out.pose = Pose::LOAF;
        set.set(Channel::eyeOpen, 0.7);
      } else if (t < 5.4) {
        out.pose = Pose::STAND;
      } else if (t < 7.6) {
        frontStretch(out, cat, tuning);
        if (t > 6 && t < 7.2) {
          set.set(Channel::mouth, 0.6);
          set.set(Channel::eyeOpen, 0);
        }
      } else {
        out.pose = t < 9.2 ? Pose::STRETCH_BACK : Pose::STAND;
      }
      break;
    case Act::yawn:
      // Before 0.8 s this is plain SIT; the yawn runs from 0.8 to 2.9 s, and eyes stay at 0.7
      // after it.
      if (t >= 0.8 && t < 2.9) yawnOverlay(out, tuning);
      if (t >= 2.9) set.set(Channel::eyeOpen, 0.7);
      break;
    case Act::stretch:
      if (t < 0.7)
        out.pose = Pose::STAND;
      else if (t < 2.9)
        frontStretch(out, cat, tuning);
      else
        out.pose = t < 4.6 ? Pose::STRETCH_BACK : Pose::STAND;
      break;
    case Act::loaf: {
      out.pose = Pose::LOAF;
      // Seven-second cycle: eyes drop to 0.08 between 5.2 and 6.4 s of each cycle, for example t =
      // 12.5 gives r = 5.5, a drooped moment.
      const double r = std::fmod(t, 7);
      set.set(Channel::eyeOpen, r > 5.2 && r < 6.4 ? 0.08 : 0.55);
      const Vec3 look = chooseLook(cat, step, random, looks, t, loafHoldMin, loafHoldMax);
      // The chooser runs every frame so targets keep refreshing, but a non-camera target is used
      // only while sin(0.3 t) is positive, about half of each 21 s period.
      if (step.lookAtCamera || std::sin(0.3 * t) > 0) out.look = look;
      break;
    }
    case Act::sunbathe: {
      out.pose = Pose::SIDE;
      const double r = std::fmod(t, 10);
      if (r > 6 && r < 7.6) {
        set.set(Channel::flf, 6.9);
        set.set(Channel::frf, 6.6);
        set.set(Channel::hlf, -6.6);
        set.set(Channel::eyeOpen, 0.05);
      } else {
        set.set(Channel::eyeOpen, 0.2);
      }
      break;
    }
    case Act::washFace: {
      // Counted from the end of the opening sit, in 2.8 s cycles of 1.8 s licking and 1 s wiping;
      // t = 3.0 gives r = 2.4, mid-wipe with n = 0.6.
      const double r = std::fmod(t - firstSit, 2.8);
      if (r < 1.8) {  // licking the raised right paw
        set.set(Channel::frf, 4.1);
        set.set(Channel::fru, 7.8);
        set.set(Channel::frs, -0.45);
        set.set(Channel::lick, 1);
        set.set(Channel::headPitch, -0.35);
        set.set(Channel::eyeOpen, 0.45);
      } else {  // wiping the paw over the face
        // n runs from 0 to 1 over the wipe: frf falls from 4 to 2.7 while fru peaks at 10.6 at n =
        // 0.5.
        const double n = r - 1.8;
        set.set(Channel::frf, 4 - 1.3 * n);
        set.set(Channel::fru, 8.4 + 2.2 * std::sin(pi * n));
        set.set(Channel::frs, -0.9);
        set.set(Channel::headRoll, -0.35);
        set.set(Channel::headPitch, -0.15);
        set.set(Channel::eyeOpen, 0.05);
      }
      break;
    }
    case Act::groomFlank: {
      // Side 0 means not yet drawn; the drawn ±1 is stored and mirrors head yaw and curl for the
      // rest of the step.
      if (step.side == 0) step.side = random.next() < 0.5 ? 1 : -1;
      const double s = step.side;
      set.set(Channel::headYaw, s * (2.2 + 0.25 * std::sin(1.7 * t)));
      set.set(Channel::neckPitch, 0.2);
      set.set(Channel::headPitch, -0.7);
      set.set(Channel::lick, 1);
      set.set(Channel::eyeOpen, 0.25);
      set.set(Channel::curl, 0.35 * s);
      break;
    }
    case Act::sitStare: {
      const double r = std::fmod(t, 5.5);
      set.set(Channel::eyeOpen, r > 3.8 && r < 4.9 ? 0.12 : 1);
      // The head tilt happens once, between 5.5 and 7.5 s, not every blink cycle.
      if (t > 5.5 && t < 7.5) set.set(Channel::headRoll, 0.28);
      out.look = step.target ? *step.target : looks.camera;
      break;
    }
    case Act::lookAround: out.look = chooseLook(cat, step, random, looks, t, glanceHoldMin, glanceHoldMax); break;
    case Act::scratchEar:
      // Scratching holds until 0.7 s before the end, then plain SIT: a 4 s step scratches from 0.6
      // to 3.3 s.
      if (t < step.dur - 0.7) {
        set.set(Channel::hrf, 1.2);
        set.set(Channel::hrs, -2.1);
        set.set(Channel::hru, 5.6);
        set.set(Channel::scratch, 1);
        set.set(Channel::headRoll, -0.5);
        set.set(Channel::headYaw, -0.35);
        set.set(Channel::neckPitch, 0.55);
        set.set(Channel::eyeOpen, 0.15);
        set.set(Channel::hipU, 2.2);
      }
      break;
    case Act::knead:
      out.pose = Pose::KNEAD;
      set.set(Channel::knead, 1);
      break;
    case Act::hunt:
      out.pose = Pose::CROUCH;
      // A point 12 units ahead along the heading, at the cat's height.
      out.look = Vec3(cat.pos.x + 12 * std::cos(cat.heading), cat.pos.y, cat.pos.z + 12 * std::sin(cat.heading));
      break;
    case Act::peek: {
      out.pose = Pose::LOAF;
      const double r = std::fmod(t, 4.5);
      set.set(Channel::eyeOpen, r > 3.6 && r < 4 ? 0 : 1);
      set.set(Channel::neckPitch, -0.35);
      out.look = peekPoint;
      break;
    }
    case Act::sniff:
      out.pose = Pose::STAND;
      set.set(Channel::neckPitch, -0.35);
      set.set(Channel::neckLen, 2.6);
      set.set(Channel::headPitch, -0.6);
      set.set(Channel::headYaw, 0.4 * std::sin(1.3 * t));
      set.set(Channel::eyeOpen, 0.8);
      break;
  }
  return out;
}

// The program sees stepT before Cat::update adds this frame's dt.
StepOutput runActStep(CatState& cat, PlanStep& step, const CatTuning& tuning, RandomSource& random,
                      const LookPoints& looks, double dt) {
  move(cat, tuning, 0, 0, dt);
  StepOutput out = actProgram(cat, step, tuning, random, looks, cat.stepT);
  out.done = cat.stepT >= step.dur;
  // Only the long nap of the sleep routine rests the cat fully. The short dozes inside the desk,
  // bed and rest routines leave energy alone: refilling it there kept the cat from ever growing
  // tired enough to go to its basket.
  if (out.done && step.act == Act::sleep && cat.routine == Routine::sleep) cat.energy = 1;
  return out;
}

}  // namespace nook
