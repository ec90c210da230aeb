/*
 * Builds a jump as a list of timed keys and plays it back. prepareJump stops the cat, measures the
 * rise and horizontal length to the target surface, and picks a hop, up or down jump. It then
 * appends a start key read from the current channels and feet, followed by that kind's
 * choreography; all points are forward/up offsets from the take-off root and ground. sampleJump
 * interpolates between the two keys around a time. runJumpStep drives that from cat.stepT, and
 * land moves the cat to the landing point and rebases channels and feet onto it.
 */
#include "cat/jump.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cat/cat_frame.h"
#include "cat/foot_planner.h"
#include "cat/locomotion.h"
#include "cat/walkable.h"
#include "core/numbers.h"

namespace nook {

namespace {

using Final = CatTuning::Final;

struct KeyFoot {
  double forward, up;
  bool planted;
};

// The choreography gives only forward and up; each foot's side comes from FEET_SIDE.
JumpKey key(double t, Pose pose, glm::dvec2 hips, glm::dvec2 sh, const std::array<KeyFoot, footCount>& feet,
            const CatTuning& tuning) {
  JumpKey k{t, pose, hips, sh, {}};
  for (int i = 0; i < footCount; ++i)
    k.feet[i] = {feet[i].forward, feet[i].up, tuning.jumps.FEET_SIDE[i], feet[i].planted};
  return k;
}

// The tuning's sit or stand offsets are placed at L forward and R up, with every foot planted at
// height R.
JumpKey finalKey(double t, Final final, double L, double R, const CatTuning& tuning) {
  const CatTuning::FinalKey& f = final == Final::sit ? tuning.jumps.sit : tuning.jumps.stand;
  JumpKey k{
      t, final == Final::sit ? Pose::SIT : Pose::STAND, {L + f.hips[0], R + f.hips[1]}, {L + f.sh[0], R + f.sh[1]}, {}};
  for (int i = 0; i < footCount; ++i) k.feet[i] = {L + f.feet[i][0], R, f.feet[i][1], true};
  return k;
}

// Shorthand for planted and airborne feet in the key tables.
constexpr bool P = true, A = false;

// The reach time grows with rise through reachPerRise. The final key is built first so that
// earlier keys can clamp against it.
void upKeys(JumpRun& run, const PlanStep& step, const CatTuning& tuning) {
  const auto& up = tuning.jumps.CHOREO.up;
  const double e = step.edge, R = run.rise, L = run.length;
  const double t1 = step.prep, t2 = t1 + up.push, t3 = t2 + up.reachBase + up.reachPerRise * R, t4 = t3 + up.pull;
  const JumpKey last = finalKey(t4 + tuning.jumps.CHOREO.settle, step.final, L, R, tuning);
  // The nearer final front foot caps how far the front paws reach onto the edge at the fly key.
  const double m = std::min(last.feet[0].forward, last.feet[1].forward);
  run.keys.push_back(key(t1, Pose::JUMP_PREP, {-2.5, 3.4}, {3, 3.6},
                         {{{3.8, 0, P}, {3.3, 0, P}, {-3.6, 0, P}, {-3.1, 0, P}}}, tuning));
  run.keys.push_back(key(
      t2, Pose::JUMP_PUSH, {-1.4, 6}, {0.35 * e, 3 + 0.38 * R},
      {{{0.5 * e + 0.8, 0.5 * R + 1.5, A}, {0.5 * e + 0.5, 0.48 * R + 1.2, A}, {-3.6, 0, P}, {-3.1, 0, P}}}, tuning));
  run.keys.push_back(
      key(t3, Pose::JUMP_FLY, {e - 5, R - 3}, {e + 0.4, R + 3.4},
          {{{std::min(e + 1.4, m), R, P}, {std::min(e + 1, m), R, P}, {e - 3.2, R - 5.5, A}, {e - 2.8, R - 5, A}}},
          tuning));
  // The landing key's body points and front feet are clamped so they never pass the final key's
  // positions.
  run.keys.push_back(key(t4, Pose::JUMP_LAND, {std::min(e + 1.2, last.hips.x), R + 3.6},
                         {std::min(e + 6.4, last.sh.x + 1), R + 3.8},
                         {{{std::min(e + 5.6, last.feet[0].forward), R, P},
                           {std::min(e + 5, last.feet[1].forward), R, P},
                           {e + 0.3, R, P},
                           {e + 0.7, R, P}}},
                         tuning));
  run.keys.push_back(last);
}

// o is the drop, positive when jumping down. With fallBase 0.3 and fallPerDrop 0.02, a drop of 10
// gives s = 0.5, split into 0.25 per fly half.
void downKeys(JumpRun& run, const PlanStep& step, const CatTuning& tuning) {
  const auto& down = tuning.jumps.CHOREO.down;
  const double e = step.edge, o = -run.rise, L = run.length;
  const double s = down.fallBase + down.fallPerDrop * o;
  const double t1 = step.prep, t2 = t1 + down.lean, t3 = t2 + 0.5 * s, t4 = t3 + 0.5 * s, t5 = t4 + down.compress;
  run.keys.push_back(key(t1, Pose::JUMP_PREP, {-2.6, 5}, {std::min(e - 0.6, 4.0), 3.4},
                         {{{e - 0.3, 0, P}, {e - 0.6, 0, P}, {-4, 0, P}, {-3.5, 0, P}}}, tuning));
  run.keys.push_back(key(t2, Pose::JUMP_FLY, {-1.2, 5.4}, {e + 1.2, 1.2},
                         {{{e + 2.4, -0.3 * o, A}, {e + 2, -0.28 * o, A}, {-4, 0, P}, {-3.5, 0, P}}}, tuning));
  run.keys.push_back(key(t3, Pose::JUMP_FLY, {0.4 * L, 5 - 0.42 * o}, {0.62 * L + 2, 3.5 - 0.62 * o},
                         {{{0.62 * L + 4, -0.75 * o, A},
                           {0.62 * L + 3.6, -0.73 * o, A},
                           {0.35 * L - 3, 2 - 0.35 * o, A},
                           {0.35 * L - 2.6, 2 - 0.33 * o, A}}},
                         tuning));
  run.keys.push_back(key(t4, Pose::JUMP_REACH, {L - 2.6, 6.2 - o}, {L + 2.6, 3.3 - o},
                         {{{L + 3.6, -o, P}, {L + 3, -o, P}, {L - 2.8, 2.6 - o, A}, {L - 2.4, 2.4 - o, A}}}, tuning));
  run.keys.push_back(key(t5, Pose::JUMP_LAND, {L - 2.9, 3.9 - o}, {L + 4, 3.5 - o},
                         {{{L + 3.6, -o, P}, {L + 3, -o, P}, {L - 3.9, -o, P}, {L - 3.4, -o, P}}}, tuning));
  run.keys.push_back(finalKey(t5 + tuning.jumps.CHOREO.settle, step.final, L, run.rise, tuning));
}

// s lets only an upward rise raise the push key. c is the apex height: half the rise plus apex or
// pounceApex. Air time grows with length through airPerDistance.
void hopKeys(JumpRun& run, const PlanStep& step, const CatTuning& tuning) {
  const auto& hop = tuning.jumps.CHOREO.hop;
  const double R = run.rise, L = run.length;
  const double s = std::max(R, 0.0);
  const double c = 0.5 * R + (step.pounce ? hop.pounceApex : hop.apex);
  const double t1 = step.prep, t2 = t1 + hop.push, t3 = t2 + hop.airBase + hop.airPerDistance * L;
  const double t4 = t3 + hop.reach, t5 = t4 + hop.compress;
  run.keys.push_back(key(t1, step.pounce ? Pose::CROUCH : Pose::JUMP_PREP, {-2.7, 3.3}, {3.1, 3},
                         {{{3.6, 0, P}, {3.2, 0, P}, {-3.8, 0, P}, {-3.3, 0, P}}}, tuning));
  run.keys.push_back(key(t2, Pose::JUMP_PUSH, {0.1 * L - 1, 5.4}, {0.15 * L + 4.2, 6.4 + s},
                         {{{0.15 * L + 5.4, 2.2 + s, A}, {0.15 * L + 5, 2 + s, A}, {-3.8, 0, P}, {-3.3, 0, P}}},
                         tuning));
  run.keys.push_back(key(t3, Pose::JUMP_FLY, {0.5 * L - 2.4, 5.6 + c}, {0.5 * L + 4.6, 5.8 + c},
                         {{{0.5 * L + 6.4, c + 1.4, A},
                           {0.5 * L + 6, c + 1.2, A},
                           {0.5 * L - 5.8, c + 1.6, A},
                           {0.5 * L - 5.4, c + 1.4, A}}},
                         tuning));
  run.keys.push_back(key(t4, Pose::JUMP_REACH, {L - 2.2, R + 5.4}, {L + 3.8, R + 3.8},
                         {{{L + 4.6, R, P}, {L + 4, R, P}, {L - 3, R + 1.8, A}, {L - 2.6, R + 1.6, A}}}, tuning));
  run.keys.push_back(key(t5, Pose::JUMP_LAND, {L - 2.9, R + 3.9}, {L + 4, R + 3.6},
                         {{{L + 4.6, R, P}, {L + 4, R, P}, {L - 3.9, R, P}, {L - 3.4, R, P}}}, tuning));
  run.keys.push_back(finalKey(t5 + tuning.jumps.CHOREO.settle, step.final, L, R, tuning));
}

// A cubic Hermite on u in [0, 1]. The slopes are per second, so they are multiplied by span.
double hermite(double u, double span, double a, double ma, double b, double mb) {
  const double u2 = u * u, u3 = u2 * u;
  return (2 * u3 - 3 * u2 + 1) * a + (u3 - 2 * u2 + u) * span * ma + (-2 * u3 + 3 * u2) * b + (u3 - u2) * span * mb;
}

// The slope at key k of a value read from each key; 0 at the ends.
template <class Read>
double slope(const std::vector<JumpKey>& keys, size_t k, Read read) {
  // A central difference over the neighbouring keys. Zero at the first and last keys makes the
  // body start and settle at rest.
  if (k == 0 || k + 1 >= keys.size()) return 0;
  return (read(keys[k + 1]) - read(keys[k - 1])) / (keys[k + 1].t - keys[k - 1].t);
}

}  // namespace

JumpRun prepareJump(CatState& cat, const PlanStep& step, const CatTuning& tuning) {
  stop(cat);
  JumpRun run;
  run.from = cat.pos;
  run.fromGround = cat.pos.y;
  run.toGround = bodyGround(tuning.places, step.surface, step.to.x, step.to.z);
  run.rise = run.fromGround - run.toGround;
  run.length = std::hypot(step.to.x - run.from.x, step.to.z - run.from.z);
  // A pounce, or a rise smaller than hopRise either way, is a hop. Otherwise a positive rise jumps
  // up and a negative one jumps down.
  run.kind = step.pounce || std::abs(run.rise) < tuning.places.JUMP.hopRise ? JumpKind::hop
             : run.rise > 0                                                 ? JumpKind::up
                                                                            : JumpKind::down;
  const PoseChannels& ch = cat.params.values;
  const double bodyRise = ch[Channel::shU] - ch[Channel::hipU];
  // The shoulder's forward offset uses the same spine formula as the skeleton, so the first key
  // matches the body as drawn.
  JumpKey start{
      0,
      Pose::STAND,
      {ch[Channel::hipF], ch[Channel::hipU]},
      {ch[Channel::hipF] + std::sqrt(std::max(1.0, ch[Channel::spine] * ch[Channel::spine] - bodyRise * bodyRise)),
       ch[Channel::shU]},
      {}};
  for (int i = 0; i < footCount; ++i) {
    const Vec3& f = cat.footLocal[i];
    // A foot counts as planted when its local height is below 0.3.
    start.feet[i] = {f.x, f.y, f.z, f.y < 0.3};
  }
  run.keys.push_back(start);
  switch (run.kind) {
    case JumpKind::up: upKeys(run, step, tuning); break;
    case JumpKind::down: downKeys(run, step, tuning); break;
    case JumpKind::hop: hopKeys(run, step, tuning); break;
  }
  run.total = run.keys.back().t;
  return run;
}

JumpSample sampleJump(const JumpRun& run, const CatTuning& tuning, double t) {
  const auto& keys = run.keys;
  // Interpolation needs at least a start key and one more key.
  if (keys.size() < 2) throw CatError("jump key " + std::to_string(keys.size()) + " is missing");
  size_t i = 0;
  while (i < keys.size() - 2 && t >= keys[i + 1].t) ++i;
  const JumpKey& a = keys[i];
  const JumpKey& b = keys[i + 1];
  const double span = b.t - a.t;
  // A zero-length span jumps straight to b.
  const double u = span > 0 ? std::clamp((t - a.t) / span, 0.0, 1.0) : 1.0;
  JumpSample sample;
  // The pose switches halfway between the two keys.
  sample.pose = u < 0.5 ? a.pose : b.pose;
  const auto body = [&](auto read) {
    return hermite(u, span, read(a), slope(keys, i, read), read(b), slope(keys, i + 1, read));
  };
  sample.hips = {body([](const JumpKey& k) { return k.hips.x; }), body([](const JumpKey& k) { return k.hips.y; })};
  sample.sh = {body([](const JumpKey& k) { return k.sh.x; }), body([](const JumpKey& k) { return k.sh.y; })};
  const auto& choreo = tuning.jumps.CHOREO;
  for (int f = 0; f < footCount; ++f) {
    const JumpFoot& fa = a.feet[f];
    const JumpFoot& fb = b.feet[f];
    JumpFoot& out = sample.feet[f];
    if (fa.planted && fb.planted) {
      const double e = smoothstep01(u);
      out.forward = fa.forward + (fb.forward - fa.forward) * e;
      out.up = fa.up + (fb.up - fa.up) * e;
      out.side = fa.side + (fb.side - fa.side) * e;
      const double n = std::hypot(fb.forward - fa.forward, fb.up - fa.up);
      // A planted foot moving more than stepMin gets a sine lift of stepLift per unit moved,
      // capped at stepLiftMax.
      if (n > choreo.stepMin) out.up += std::min(choreo.stepLiftMax, choreo.stepLift * n) * std::sin(pi * u);
      out.planted = true;
    } else {
      // A planted end has zero slope, so the foot leaves and meets the ground at rest.
      const auto component = [&](double JumpFoot::*member) {
        const auto read = [&](const JumpKey& k) { return k.feet[f].*member; };
        const double ma = fa.planted ? 0 : slope(keys, i, read);
        const double mb = fb.planted ? 0 : slope(keys, i + 1, read);
        return hermite(u, span, fa.*member, ma, fb.*member, mb);
      };
      out.forward = component(&JumpFoot::forward);
      out.up = component(&JumpFoot::up);
      out.side = component(&JumpFoot::side);
      out.planted = false;
    }
  }
  // Contact means the front-left foot is planted at the upcoming key.
  sample.contact = b.feet[static_cast<int>(Foot::fl)].planted;
  return sample;
}

StepOutput runJumpStep(CatState& cat, PlanStep& step, const CatTuning& tuning, double) {
  // The run is built on the first call and kept in the step.
  if (!step.run) step.run = prepareJump(cat, step, tuning);
  const JumpRun& run = *step.run;
  const double t = cat.stepT;
  const JumpSample sample = sampleJump(run, tuning, t);
  // The cat counts as grounded only during the prep phase.
  cat.grounded = t < step.prep;
  const double mid = (sample.hips.x + sample.sh.x) / 2;
  // The shadow moves to the target ground once the body's middle passes the edge, or half the
  // length for a hop.
  const bool overTarget = run.kind == JumpKind::hop ? mid > run.length / 2 : mid > step.edge;
  cat.shadowGround = overTarget ? run.toGround : run.fromGround;
  double wiggle = 0;
  if (t < step.prep) {
    const double k = step.pounce ? 1 : 0.3;
    // The wiggle ramps in from 0.2 s over 0.3 s, then fades between prep − 0.25 and prep − 0.05. A
    // pounce wiggles at full strength and other jumps at 0.3.
    wiggle = k * smoothstep01((t - 0.2) / 0.3) * (1 - smoothstep01((t - step.prep + 0.25) / 0.2));
  }
  StepOutput out;
  out.pose = sample.pose;
  out.set.set(Channel::wiggle, wiggle);
  // While airborne, the cat looks at the target.
  if (!sample.contact) out.look = step.to;
  out.direct = DirectChannels{sample.hips.x, sample.hips.y, sample.sh.y,
                              std::hypot(sample.sh.x - sample.hips.x, sample.sh.y - sample.hips.y)};
  std::array<Vec3, footCount> feet{};
  for (int i = 0; i < footCount; ++i) feet[i] = {sample.feet[i].forward, sample.feet[i].up, sample.feet[i].side};
  out.feet = feet;
  out.fast = true;
  out.done = t >= run.total;
  return out;
}

void land(CatState& cat, const std::string& surface, const JumpRun& run) {
  if (run.keys.empty()) throw CatError("jump has no keys");
  // The landing point lies length along the current heading, at the target ground's height.
  cat.pos = {run.from.x + run.length * std::cos(cat.heading), run.toGround,
             run.from.z + run.length * std::sin(cat.heading)};
  cat.surface = surface;
  cat.grounded = true;
  cat.groundVel = 0;
  cat.shadowGround = run.toGround;
  PoseChannels& ch = cat.params.values;
  // The root moves by length and rise, so the channels and feet shift back by the same amounts and
  // the body stays where it was drawn.
  ch[Channel::hipF] -= run.length;
  ch[Channel::hipU] -= run.rise;
  ch[Channel::shU] -= run.rise;
  const JumpKey& last = run.keys.back();
  for (int i = 0; i < footCount; ++i)
    cat.footLocal[i] = {last.feet[i].forward - run.length, last.feet[i].up - run.rise, last.feet[i].side};
  plantAllFeet(cat);
}

}  // namespace nook
