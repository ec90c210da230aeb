/*
 * On each update, planFeet moves every foot between planted and swinging, then writes the drawn
 * result into cat.footLocal and the per-end swing amounts into cat.swing. A walking foot starts a
 * gait swing when the gait phase, offset by its FOOTFALL, enters the swing window, and it aims at
 * where its rest point will be after a lead time. A standing cat instead runs timed swings back
 * home, one foot at a time. The plant weight w blends each held point toward home. plantAllFeet
 * resets every foot onto the current footLocal, as land does after a jump.
 */
#include "cat/foot_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "cat/cat_frame.h"
#include "cat/walkable.h"
#include "core/numbers.h"
#include "core/smooth_damp.h"

namespace nook {

namespace {

// Channels of each foot's rest offset: forward, up, side.
struct RestChannels {
  Channel forward, up, side;
};
// Rows follow the Foot order fl, fr, hl, hr.
constexpr std::array<RestChannels, footCount> restChannels = {{
    {Channel::flf, Channel::flu, Channel::fls},
    {Channel::frf, Channel::fru, Channel::frs},
    {Channel::hlf, Channel::hlu, Channel::hls},
    {Channel::hrf, Channel::hru, Channel::hrs},
}};

double horizontalDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A point of the swing's arc at progress p with lift h; the first call also decides whether the
// foot must clear something higher than both ends (the basket's rim).
Vec3 swingPoint(FootSwing& swing, const Vec3& aim, double p, double h, const CatTuning& tuning,
                const std::string& surface) {
  // Computed once per swing. Room y points down, so a is how far the ground midway rises above the
  // higher end. Beyond STEP.obstacle, the arc lifts by that much plus clearance.
  if (!swing.extra) {
    const double a = std::min(swing.from.y, aim.y) -
                     footGround(tuning.places, surface, (swing.from.x + aim.x) / 2, (swing.from.z + aim.z) / 2);
    swing.extra = a > tuning.tuning.STEP.obstacle ? a + tuning.tuning.STEP.clearance : 0.0;
  }
  Vec3 point = swing.from + (aim - swing.from) * smoothstep01(p);
  // Subtracting lifts the foot because y points down. The sine is zero at both ends and peaks at p
  // = 0.5.
  point.y -= std::sin(pi * p) * (h + *swing.extra);
  return point;
}

FootSwing timedSwing(const Vec3& from) {
  FootSwing swing;
  swing.from = from;
  swing.timed = true;
  return swing;
}

}  // namespace

std::array<Vec3, footCount> restFeet(const PoseChannels& channels) {
  std::array<Vec3, footCount> feet{};
  for (int i = 0; i < footCount; ++i) {
    const RestChannels& r = restChannels[i];
    feet[i] = {channels[r.forward], channels[r.up], channels[r.side]};
  }
  return feet;
}

void planFeet(CatState& cat, const CatTuning& tuning, Pose pose, double dt) {
  const auto& st = tuning.tuning.STEP;
  const auto& places = tuning.places;
  const double target = tuning.planted(pose) ? 1.0 : 0.0;
  // Turning counts toward stride speed through turnReach. At rest the period is infinite, but lead
  // is capped at 2 s. Example: stride 6 and c = 3 give a period of 2, and swing = 0.4 gives lead =
  // 0.3·2 = 0.6.
  const double c = std::abs(cat.speed) + std::abs(cat.omega) * st.turnReach;
  const bool moving = cat.gait.amp > st.moving && cat.grounded;
  const double period = c > 0.01 ? tuning.tuning.CAT.stride / c : std::numeric_limits<double>::infinity();
  const double lead = (1 - st.swing) / 2 * std::min(period, 2.0);
  const double lift = st.lift + st.liftPerSpeed * std::abs(cat.speed);
  const Vec3 predictedRoot{cat.pos.x + lead * cat.speed * std::cos(cat.heading), cat.pos.y,
                           cat.pos.z + lead * cat.speed * std::sin(cat.heading)};
  const double predictedHeading = cat.heading + cat.omega * lead;
  const auto rest = restFeet(cat.params.values);
  SwingAmounts amounts;

  for (int i = 0; i < footCount; ++i) {
    FootState& foot = cat.feet[i];
    const double up = rest[i].y;
    Vec3 home = localToRoom(cat.pos, cat.heading, rest[i]);
    // Home snaps to the ground, raised by the rest up offset, only for a grounded cat in a planted
    // pose.
    if (cat.grounded && target == 1) home.y = footGround(places, cat.surface, home.x, home.z) - up;
    Vec3 predicted = localToRoom(predictedRoot, predictedHeading, rest[i]);
    if (cat.grounded) predicted.y = footGround(places, cat.surface, predicted.x, predicted.z) - up;
    const Damped w = smoothDamp(foot.w, target, foot.wVel, st.weightSmooth, dt);
    foot.w = w.value;
    foot.wVel = w.velocity;
    // On the first update a foot plants at home.
    if (!foot.planted) foot.planted = home;

    // In a non-planted pose, any swing is dropped and the foot keeps where it was. Once the weight
    // is nearly 0, the foot re-homes invisibly.
    if (target == 0) {
      if (foot.swing) {
        if (foot.current) foot.planted = foot.current;
        foot.swing.reset();
        foot.current.reset();
      }
      if (foot.w < 0.02) foot.planted = home;
    } else if (cat.grounded) {
      // fmod can return a negative value, so it is wrapped into [0, 1).
      double f = std::fmod(cat.gait.phase - tuning.tuning.FOOTFALL[i], 1.0);
      if (f < 0) f += 1;
      const bool inWindow = moving && f < st.swing;
      const double ground = footGround(places, cat.surface, home.x, home.z);
      // A foot left above the ground by more than STEP.raised gets a timed swing back down.
      if (!foot.swing && foot.planted->y < ground - st.raised) foot.swing = timedSwing(*foot.planted);
      // A gait swing may start only in the early part of the window (lateStart); a foot that
      // misses that part waits for the next cycle.
      if (inWindow && !foot.swing && f < st.swing * st.lateStart) {
        FootSwing swing;
        swing.from = *foot.planted;
        swing.start = f;
        foot.swing = swing;
      }
      // When the cat stops mid-stride, a gait swing becomes a timed one from the foot's current
      // point.
      if (foot.swing && !foot.swing->timed && !moving)
        foot.swing = timedSwing(foot.current ? *foot.current : foot.swing->from);
      // A stray foot settles only while no foot of the cat is swinging, which keeps re-settling
      // one foot at a time.
      if (!moving && !foot.swing && horizontalDistance(*foot.planted, home) > st.settle &&
          std::none_of(cat.feet.begin(), cat.feet.end(), [](const FootState& s) { return s.swing.has_value(); }))
        foot.swing = timedSwing(*foot.planted);

      if (foot.swing) {
        FootSwing& swing = *foot.swing;
        if (swing.timed) swing.t += dt;
        Vec3 aim = swing.timed ? home : predicted;
        if (swing.lockY) aim.y = *swing.lockY;
        const double dist = glm::length(aim - swing.from);
        double p;
        if (swing.timed) {
          // Example: with settleTime 0.2 and perUnit 0.05, a distance of 6 takes 0.3 s.
          p = std::min(1.0, swing.t / std::max(st.settleTime, dist * st.perUnit));
        } else {
          const double span = st.swing - swing.start;
          p = std::min(1.0, (f - swing.start) / (span == 0 ? 1.0 : span));
        }
        const bool ends = !swing.timed && !inWindow;
        if (p >= 0.5 && !swing.lockY) swing.lockY = aim.y;
        // A gait swing also ends when its window closes, snapping the foot to aim even short of p
        // = 1.
        if (p >= 1 || ends) {
          foot.planted = aim;
          foot.swing.reset();
          foot.current.reset();
        } else {
          foot.current = swingPoint(swing, aim, p, swing.timed ? 0.6 * lift : lift, tuning, cat.surface);
          double& amount = isFront(i) ? amounts.front : amounts.hind;
          // Each end keeps the highest sine of its swinging feet, which the skeleton uses for hip
          // and shoulder bob.
          amount = std::max(amount, std::sin(pi * p));
        }
      }
    }

    const Vec3 held = foot.swing ? (foot.current ? *foot.current : *foot.planted) : *foot.planted;
    // At w = 0 the foot is drawn at home, and at w = 1 at its held point.
    const Vec3 drawn = home + (held - home) * foot.w;
    foot.last = drawn;
    cat.footLocal[i] = roomToLocal(cat.pos, cat.heading, drawn);
  }
  cat.swing = amounts;
}

void plantAllFeet(CatState& cat) {
  for (int i = 0; i < footCount; ++i) {
    FootState& foot = cat.feet[i];
    const Vec3 point = localToRoom(cat.pos, cat.heading, cat.footLocal[i]);
    foot.planted = point;
    foot.last = point;
    foot.swing.reset();
    foot.current.reset();
    foot.w = 1;
    foot.wVel = 0;
  }
}

}  // namespace nook
