/*
 * Turns the cat's smoothed pose channels and per-frame state into a skeleton in the cat's local
 * frame. The spine runs from the hip to the shoulder, bent by curl and rolled into three body
 * frames. The neck starts from the chest frame, and the head frame follows the neck and head
 * channels plus the lick bob. Each leg root comes from the hip or chest frame, its foot from
 * cat.footLocal adjusted by knead or scratch, and softIK places its joint. Last, the tail chain is
 * walked segment by segment from a point behind the hip.
 */
#include "cat/cat_skeleton.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "cat/cat_frame.h"
#include "core/numbers.h"

namespace nook {

namespace {

// n is perpendicular to dir and world up, and m completes the set, so m is the up axis when a = 0.
// A nonzero a rolls both m and n about dir.
BodyFrame frame(const Vec3& dir, double a) {
  const Vec3 n = normalizeOrZero(glm::cross(dir, Vec3(0, 1, 0)));
  const Vec3 m = glm::cross(n, dir);
  return {dir, m * std::cos(a) - n * std::sin(a), n * std::cos(a) + m * std::sin(a)};
}

}  // namespace

// Below s = full·softIk the reach l equals the true distance. Beyond s, l approaches full
// exponentially and never reaches it, so the triangle always solves. Example: a = b = 2 and softIk
// = 0.9 give s = 3.6; at d = 4, l = 3.6 + 0.4·(1 − e^−1) ≈ 3.85, along ≈ 1.93 and out ≈ 0.54.
Vec3 softIK(const Vec3& root, const Vec3& foot, const Pair& bones, double softIk, LegEnd end) {
  const double a = bones[0], b = bones[1];
  const Vec3 v = foot - root;
  const double full = a + b;
  const double s = full * softIk;
  // Clamping d to 0.01 keeps the division by l in along away from zero.
  const double d = std::max(0.01, glm::length(v));
  const double l = d < s ? d : s + (full - s) * (1 - std::exp(-(d - s) / (full - s)));
  const Vec3 u = normalizeOrZero(v);
  const double along = (a * a - b * b + l * l) / (2 * l);
  const double out = std::sqrt(std::max(0.0, a * a - along * along));
  // The bend lies perpendicular to both the reach line and local z; hind legs flip it so they bend
  // the opposite way.
  Vec3 bend = normalizeOrZero(glm::cross(u, Vec3(0, 0, 1)));
  if (end == LegEnd::hind) bend = -bend;
  return root + along * u + out * bend;
}

CatSkeleton evaluateSkeleton(const CatState& cat, const CatTuning& tuning) {
  const PoseChannels& ch = cat.params.values;
  const auto& t = tuning.tuning;
  const double time = cat.time;
  CatSkeleton sk;

  const double bh = t.BOB.hip * cat.swing.hind;
  const double bs = t.BOB.shoulder * cat.swing.front;
  const double wiggle = ch[Channel::wiggle], curl = ch[Channel::curl], roll = ch[Channel::roll];
  // The hip sways sideways at WIGGLE_HZ with an amplitude of 0.7·wiggle.
  sk.hip = {ch[Channel::hipF], ch[Channel::hipU] + bh, 0.7 * wiggle * std::sin(tau * t.WIGGLE_HZ * time)};
  const double rise = ch[Channel::shU] - ch[Channel::hipU];
  const double spine = ch[Channel::spine];
  // A spine shorter than the rise still keeps a forward part of 1.
  const Vec3 c{std::sqrt(std::max(1.0, spine * spine - rise * rise)), rise, 0};
  // Adding bs − bh makes the shoulder bob with the front legs while the hip bobs with the hind
  // legs.
  sk.shoulder = sk.hip + rotY(c, 0.6 * curl) + Vec3(0, bs - bh, 0);

  const Vec3 u = normalizeOrZero(c);
  sk.hipFrame = frame(u, roll);
  // The belly and chest frames turn by 0.45 and 0.9 of curl, so the body bends progressively
  // around y.
  sk.bellyFrame = frame(rotY(u, 0.45 * curl), roll);
  sk.chestFrame = frame(rotY(u, 0.9 * curl), roll);
  const BodyFrame& D = sk.hipFrame;
  const BodyFrame& F = sk.chestFrame;

  sk.breath = 1 + 0.04 * ch[Channel::breath] * std::sin(tau * ch[Channel::breathRate] * time);
  const double lickWave = std::sin(tau * t.LICK_HZ * time);
  const double lickBob = ch[Channel::lick] * std::max(0.0, lickWave);
  // The tongue shows only while lick·lickWave exceeds 0.6, so a lick channel of 0.6 or less never
  // shows it.
  sk.tongue = ch[Channel::lick] * lickWave > 0.6;

  // The neck base sits forward and up of the shoulder in the chest frame.
  sk.neckBase = sk.shoulder + 1.3 * F[0] + 1.3 * F[1];
  const double headYaw = 1.1 * curl + ch[Channel::headYaw];
  const double neckYaw = 0.8 * curl + 0.55 * ch[Channel::headYaw];
  const double neckPitch = ch[Channel::neckPitch];
  sk.head = sk.neckBase +
            ch[Channel::neckLen] * Vec3(std::cos(neckPitch) * std::cos(neckYaw), std::sin(neckPitch),
                                        std::cos(neckPitch) * std::sin(neckYaw)) +
            Vec3(0, -0.3 * lickBob, 0);
  const double p = ch[Channel::headPitch] - 0.25 * lickBob;
  const Vec3 f{std::cos(p) * std::cos(headYaw), std::sin(p), std::cos(p) * std::sin(headYaw)};
  // e is perpendicular to f in the pitch plane. s = f × e is the side axis, and rho rolls e and s
  // about f.
  const Vec3 e{-std::sin(p) * std::cos(headYaw), std::cos(p), -std::sin(p) * std::sin(headYaw)};
  const Vec3 s = glm::cross(f, e);
  const double rho = ch[Channel::headRoll] + 0.5 * roll;
  sk.headFrame = {f, e * std::cos(rho) - s * std::sin(rho), s * std::cos(rho) + e * std::sin(rho)};

  // A full blink closes the eyes whatever the eyeOpen channel says.
  sk.eyeOpen = std::clamp(ch[Channel::eyeOpen] * (1 - cat.blink), 0.0, 1.0);
  sk.mouth = ch[Channel::mouth];

  const double kneadWave = tau * t.KNEAD_HZ * time;
  const double scratchWave = tau * t.SCRATCH_HZ * time;
  for (int leg = 0; leg < footCount; ++leg) {
    // Even legs (fl, hl) sit on the +axis-2 side and odd legs on the other.
    const double sigma = leg % 2 == 0 ? 1.0 : -1.0;
    const bool front = isFront(leg);
    LegBones& bones = sk.legs[leg];
    bones.root = front ? sk.shoulder - 0.4 * F[0] - 1.0 * F[1] + sigma * 1.0 * F[2]
                       : sk.hip - 0.9 * D[0] - 0.3 * D[1] + sigma * 1.2 * D[2];
    Vec3 foot = cat.footLocal[leg];
    const auto footIndex = static_cast<Foot>(leg);
    if (footIndex == Foot::fl) foot.y += 1.3 * ch[Channel::knead] * std::max(0.0, std::sin(kneadWave));
    // The front paws knead half a cycle apart and only ever lift, since the sine is clamped at 0.
    if (footIndex == Foot::fr) foot.y += 1.3 * ch[Channel::knead] * std::max(0.0, std::sin(kneadWave + pi));
    if (footIndex == Foot::hr) {
      foot.y += 0.9 * ch[Channel::scratch] * std::sin(scratchWave);
      foot.x += 0.35 * ch[Channel::scratch] * std::cos(scratchWave);
    }
    // A grounded cat never draws a foot below local y = 0.
    if (cat.grounded) foot.y = std::max(0.0, foot.y);
    bones.joint = softIK(bones.root, foot, front ? t.CAT.frontLeg : t.CAT.hindLeg, t.SOFT_IK,
                         front ? LegEnd::front : LegEnd::hind);
    bones.ankle = foot + Vec3(0, 0.45, 0);
  }

  const int segments = t.CAT.tailSegments;
  sk.tail.resize(segments + 1);
  sk.tail[0] = sk.hip - 2.1 * D[0] + 0.9 * D[1];
  for (int i = 0; i < segments; ++i) {
    // k runs from 0 at the base to 1 at the last segment. The sway grows toward the tip, and the
    // flick acts only past k = 0.55.
    const double k = static_cast<double>(i) / (segments - 1);
    const double sway = ch[Channel::tailSway] * std::sin(2.1 * time - 0.55 * i) * (0.25 + k);
    const double flick = k > 0.55 ? cat.flick * 0.5 * std::sin(14 * time - i) : 0.0;
    const double pitch = ch[Channel::tailPitch] + ch[Channel::tailCurve] * i;
    // A yaw of pi points the tail backward. tailCurve and tailWrap add up per segment, so the
    // chain curls progressively.
    const double yaw = pi + ch[Channel::tailYaw] + ch[Channel::tailWrap] * i + sway + flick;
    Vec3 next = sk.tail[i] + t.CAT.tailSegment * Vec3(std::cos(pitch) * std::cos(yaw), std::sin(pitch),
                                                      std::cos(pitch) * std::sin(yaw));
    // groundW blends how far a segment below groundClear is pushed back up to it.
    if (next.y < t.CAT.groundClear) next.y += (t.CAT.groundClear - next.y) * cat.groundW;
    sk.tail[i + 1] = next;
  }

  sk.bodyMiddle = (sk.hip + sk.shoulder) * 0.5;
  // A horizontal heading turned by the belly frame's share of curl.
  sk.groundDirection = rotY(normalizeOrZero(Vec3(u.x, 0, u.z)), 0.45 * curl);
  sk.earBack = ch[Channel::earBack];
  sk.earTwitch = cat.earTwitch;
  return sk;
}

}  // namespace nook
