/*
 * Turns a step's StepOutput into channel values. updateChannels builds a target pose, overlays the
 * step's set values, look angles and steering additions, and caps it for crawling. It then
 * advances one spring per channel and finally overwrites the direct body channels. updateTimers
 * runs apart from this: it counts down the blink, ear and flick waits, restarts a pulse when one
 * expires, and turns the pulses into blink, earTwitch and flick, using timers that newTimers must
 * create first.
 */
#include "cat/rig.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "core/smooth_damp.h"

namespace nook {

namespace {

// Built-in steering additions to the body while walking or facing.
constexpr double steerLean = 0.1, steerTailTrail = 0.4, steerSwayPerSpeed = 0.025, steerNod = 0.09;

// A half-sine from 0 up to 1 at length/2 and back, and 0 outside [0, length], so a timer t of -1
// gives nothing.
double pulse(double t, double length) { return t >= 0 && t <= length ? std::sin(pi * t / length) : 0.0; }

}  // namespace

// The caps open linearly with 1 − crawl; hipU is 6.4 at crawl 0 and 3.9 at crawl 1.
std::array<CrawlCap, 4> crawlCaps(double crawl) {
  const double open = 1 - crawl;
  return {{{Channel::hipU, 3.9 + 2.5 * open},
           {Channel::shU, 2.8 + 3.5 * open},
           {Channel::neckPitch, 0.1 + 1.2 * open},
           {Channel::tailPitch, -0.5 + 1.9 * open}}};
}

// Yaw is the bearing to q relative to the heading, shifted by 1.1 times the curl channel and
// clamped to ±1.6. Pitch is positive when q lies below the head and is clamped to [-0.8, 0.9].
LookAngles lookAngles(const CatState& cat, const Vec3& q) {
  const Vec3 d = q - cat.headPos;
  const double curl = cat.params.values[Channel::curl];
  return {std::clamp(wrap(std::atan2(d.z, d.x) - cat.heading - 1.1 * curl), -1.6, 1.6),
          std::clamp(std::atan2(-d.y, std::hypot(d.x, d.z)), -0.8, 0.9)};
}

void updateChannels(CatState& cat, const CatTuning& tuning, const StepOutput& output, Steering steering, double dt) {
  PoseChannels target = tuning.pose(output.pose);
  output.set.applyTo(target);
  if (output.look) {
    const LookAngles look = lookAngles(cat, *output.look);
    target[Channel::headYaw] = look.headYaw;
    target[Channel::headPitch] = look.headPitch;
  }
  if (steering == Steering::walkOrFace) {
    // The lean scales with the speed share s but keeps 0.3 at rest, so turning on the spot still
    // leans; the nod runs twice per gait cycle.
    const double s = std::clamp(cat.speed / tuning.tuning.CAT.walkSpeed, 0.0, 1.0);
    target[Channel::roll] += -cat.omega * steerLean * (0.3 + s);
    target[Channel::tailYaw] += -cat.omega * steerTailTrail;
    target[Channel::tailSway] += steerSwayPerSpeed * cat.speed;
    target[Channel::headPitch] += steerNod * cat.gait.amp * std::sin(4 * pi * cat.gait.phase);
  }
  // The caps apply to the target and again after smoothing, because a spring can overshoot; the
  // upward velocity is then dropped so it cannot push back past the cap.
  const auto caps = crawlCaps(cat.crawl);
  for (const CrawlCap& c : caps) target[c.channel] = std::min(target[c.channel], c.cap);

  // fast multiplies every channel's smoothing time by JUMP.airSmooth.
  const double speedUp = output.fast ? tuning.places.JUMP.airSmooth : 1.0;
  PoseChannels& values = cat.params.values;
  PoseChannels& velocities = cat.params.velocities;
  for (int i = 0; i < channelCount; ++i) {
    const Damped d = smoothDamp(values.values[i], target.values[i], velocities.values[i],
                                tuning.tuning.SMOOTH.values[i] * speedUp, dt);
    values.values[i] = d.value;
    velocities.values[i] = d.velocity;
  }
  for (const CrawlCap& c : caps) {
    if (values[c.channel] > c.cap) {
      values[c.channel] = c.cap;
      velocities[c.channel] = std::min(0.0, velocities[c.channel]);
    }
  }
  // Direct values replace the smoothed ones after the spring step, with zero velocity, so the
  // springs resume from rest once direct output stops.
  if (output.direct) {
    values[Channel::hipF] = output.direct->hipF;
    values[Channel::hipU] = output.direct->hipU;
    values[Channel::shU] = output.direct->shU;
    values[Channel::spine] = output.direct->spine;
    for (Channel c : {Channel::hipF, Channel::hipU, Channel::shU, Channel::spine}) velocities[c] = 0;
  }
}

// The first wait is drawn from [min, max], and t = -1 means no pulse is running.
EventTimer newTimer(double min, double max, RandomSource& random) { return {uniform(random, min, max), -1, min, max}; }

CatTimers newTimers(const CatTuning& tuning, RandomSource& random) {
  const auto& t = tuning.tuning;
  CatTimers timers;
  timers.blink = newTimer(t.BLINK.min, t.BLINK.max, random);
  timers.ear = newTimer(t.EAR_TWITCH.min, t.EAR_TWITCH.max, random);
  timers.flick = newTimer(t.TAIL_FLICK.min, t.TAIL_FLICK.max, random);
  return timers;
}

void updateTimers(CatState& cat, const CatTuning& tuning, RandomSource& random, ActRunning act, double dt) {
  for (EventTimer* timer : {&cat.timers.blink, &cat.timers.ear, &cat.timers.flick}) {
    timer->wait -= dt;
    // A started pulse keeps counting past its length, where pulse gives 0, until the next expiry
    // resets it.
    if (timer->t >= 0) timer->t += dt;
    if (timer->wait <= 0) {
      timer->t = 0;
      timer->wait = uniform(random, timer->min, timer->max);
      // Each ear twitch picks its side afresh.
      if (timer == &cat.timers.ear) cat.earSide = random.next() < 0.5 ? 0 : 1;
    }
  }
  const auto& t = tuning.tuning;
  // Closed eyes (eyeOpen ≤ 0.2) suppress blink and flick, and flick also needs a running act.
  const bool eyesOpen = cat.params.values[Channel::eyeOpen] > 0.2;
  cat.blink = eyesOpen ? pulse(cat.timers.blink.t, t.BLINK.length) : 0.0;
  const double twitch = pulse(cat.timers.ear.t, t.EAR_TWITCH.length) * t.EAR_TWITCH.strength;
  cat.earTwitch = cat.earSide == 0 ? std::array<double, 2>{twitch, 0} : std::array<double, 2>{0, twitch};
  cat.flick = eyesOpen && act == ActRunning::yes ? pulse(cat.timers.flick.t, t.TAIL_FLICK.length) : 0.0;
}

void updateGroundedWeight(CatState& cat, const CatTuning& tuning, double dt) {
  const Damped d = smoothDamp(cat.groundW, cat.grounded ? 1.0 : 0.0, cat.groundWVel, tuning.tuning.GROUND_BLEND, dt);
  cat.groundW = d.value;
  cat.groundWVel = d.velocity;
}

}  // namespace nook
